// Whole-buffer writes to a file descriptor.
#ifndef QUORVANE_CMD_OUTPUT_H_
#define QUORVANE_CMD_OUTPUT_H_

#include <string_view>

namespace quorvane::cmd {

// Writes all of `bytes` to `fd`, normally in a single write(2) so that a record is not split up
// between other writers; it continues after a short write or an interrupted call. Returns false
// when the descriptor refuses the bytes; callers on the tool's roads do not report that.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_OUTPUT_H_
