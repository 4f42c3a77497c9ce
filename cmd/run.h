// The program's main routine: start-up, then the author screen or the quotation board.
#ifndef QUORVANE_CMD_RUN_H_
#define QUORVANE_CMD_RUN_H_

namespace quorvane::cmd {

// Parses the command line, sets up the HTTPS client and takes one road. Returns the process's
// exit status: 2 for a bad command line, 1 when the author screen or the table cannot be written
// wholly to standard output (reported in one line on standard error), 0 otherwise (help, author
// screen, board printed, and a failed fetch, which is logged to standard error).
int Run(int argc, const char* const* argv);

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_RUN_H_
