// The command line: one boolean switch, `author`.
//
// Arguments are walked from the first after the program name; the first one that is not a
// switch (or a lone "--") ends the walk and everything from there on is ignored.
#ifndef QUORVANE_CMD_SWITCHES_H_
#define QUORVANE_CMD_SWITCHES_H_

#include <span>
#include <string>
#include <string_view>

namespace quorvane::cmd {

struct CommandLine {
  enum class Outcome {
    kRun,       // go on with `author` as parsed
    kHelp,      // -h or -help: print the usage text, exit 0
    kBadUsage,  // print `message`, a line feed and the usage text, exit 2
  };
  Outcome outcome = Outcome::kRun;
  bool author = false;
  std::string message;  // set for kBadUsage only
};

// Parses the arguments that follow the program name. When a switch is given more than once the
// last occurrence wins.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

// The three-line usage text, naming the program as it was invoked.
std::string UsageText(std::string_view program_name);

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_SWITCHES_H_
