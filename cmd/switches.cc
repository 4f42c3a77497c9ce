/*
 * Reads the arguments in one pass from left to right, where each switch either updates the result
 * or ends the pass with help or an error. A value is split off before the name is checked, so a
 * switch with or without one takes the same path. The usage text is built separately, for the
 * caller to print.
 */
#include "cmd/switches.h"

#include <optional>

#include "cmd/quoted.h"

namespace quorvane::cmd {
namespace {

constexpr std::string_view kAuthor = "author";

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "1" || text == "t" || text == "T" || text == "TRUE" || text == "true" ||
      text == "True") {
    return true;
  }
  if (text == "0" || text == "f" || text == "F" || text == "FALSE" || text == "false" ||
      text == "False") {
    return false;
  }
  return std::nullopt;
}

// Starts from a fresh result, so an author switch read earlier is not carried into the error.
CommandLine BadUsage(std::string message) {
  CommandLine result;
  result.outcome = CommandLine::Outcome::kBadUsage;
  result.message = std::move(message);
  return result;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine result;
  for (const std::string_view arg : args) {
    // The size test keeps the reads of arg[0] and arg[1] in range, even for an empty argument.
    if (arg.size() < 2 || arg[0] != '-') break;
    size_t hyphens = 1;
    if (arg[1] == '-') {
      if (arg.size() == 2) break;  // "--" ends the switches and is consumed
      hyphens = 2;
    }
    std::string_view name = arg.substr(hyphens);
    if (name.empty() || name[0] == '-' || name[0] == '=') {
      return BadUsage("bad flag syntax: " + std::string(arg));
    }
    std::optional<std::string_view> value;
    // Only the first '=' splits: "author=a=b" gives the value "a=b".
    if (const size_t eq = name.find('=', 1); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name != kAuthor) {
      if (name == "help" || name == "h") {
        result.outcome = CommandLine::Outcome::kHelp;
        return result;
      }
      return BadUsage("flag provided but not defined: -" + std::string(name));
    }
    // No value differs from an empty one: "-author" sets true, while "-author=" goes on to
    // ParseBool and fails.
    if (!value) {
      result.author = true;
      continue;
    }
    const std::optional<bool> parsed = ParseBool(*value);
    if (!parsed) {
      return BadUsage("invalid boolean value " + Quoted(*value) + " for -" + std::string(name) +
                      ": parse error");
    }
    result.author = *parsed;
  }
  return result;
}

std::string UsageText(std::string_view program_name) {
  std::string text = "Usage of ";
  text += program_name;
  text += ":\n";
  // The switch line, then the description (empty) after its separator; a boolean's zero
  // default is not shown.
  text += "  -";
  text += kAuthor;
  text += "\n    \t";
  text += "\n";
  return text;
}

}  // namespace quorvane::cmd
