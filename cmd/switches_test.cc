/*
 * Checks the parser against a table of argument lists, and the usage text against exact strings.
 * Each row is parsed on its own and its outcome and message are compared, with the switch's value
 * added for rows that end in a run. A mismatch does not stop the loop, so one pass shows every row
 * that differs.
 */
#include "cmd/switches.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane::cmd {
namespace {

using Outcome = CommandLine::Outcome;

TEST(ParseCommandLineTest, WalksTheArgumentsLikeTheUsageSays) {
  struct Case {
    // The views point at string literals, which live as long as the program, so the rows own no
    // text.
    std::vector<std::string_view> args;
    Outcome outcome;
    bool author;
    std::string_view message;
  };
  // Rows with several switches pin the order of the walk: in "-author -bogus -h" the unknown name
  // is met first, so the outcome is bad usage and the help switch is not reached.
  const Case cases[] = {
      {{}, Outcome::kRun, false, ""},
      {{"-author"}, Outcome::kRun, true, ""},
      {{"--author"}, Outcome::kRun, true, ""},
      {{"-author=1"}, Outcome::kRun, true, ""},
      {{"-author=True"}, Outcome::kRun, true, ""},
      {{"--author=t"}, Outcome::kRun, true, ""},
      {{"-author=false"}, Outcome::kRun, false, ""},
      {{"-author=0"}, Outcome::kRun, false, ""},
      {{"-author=F"}, Outcome::kRun, false, ""},
      {{"-author", "-author=false"}, Outcome::kRun, false, ""},
      {{"-author=0", "-author"}, Outcome::kRun, true, ""},
      // A non-switch, "-" or "--" ends the walk; nothing after it is looked at.
      {{"extra", "-author"}, Outcome::kRun, false, ""},
      {{"-author", "extra", "-x"}, Outcome::kRun, true, ""},
      {{"-", "-author"}, Outcome::kRun, false, ""},
      {{"--", "-author"}, Outcome::kRun, false, ""},
      {{"-author", "--", "-bogus"}, Outcome::kRun, true, ""},
      // A value never comes from the next argument.
      {{"-author", "false"}, Outcome::kRun, true, ""},
      {{"-h"}, Outcome::kHelp, false, ""},
      {{"--help"}, Outcome::kHelp, false, ""},
      {{"-help=0"}, Outcome::kHelp, false, ""},
      {{"-author", "-h", "-x"}, Outcome::kHelp, true, ""},
      {{"-author=yes"},
       Outcome::kBadUsage,
       false,
       R"(invalid boolean value "yes" for -author: parse error)"},
      {{"-author="},
       Outcome::kBadUsage,
       false,
       R"(invalid boolean value "" for -author: parse error)"},
      {{"-author=a\"b\n"},
       Outcome::kBadUsage,
       false,
       R"(invalid boolean value "a\"b\n" for -author: parse error)"},
      {{"-author=真"},
       Outcome::kBadUsage,
       false,
       R"(invalid boolean value "真" for -author: parse error)"},
      {{"-author=TRUE "},
       Outcome::kBadUsage,
       false,
       R"(invalid boolean value "TRUE " for -author: parse error)"},
      {{"-Author"}, Outcome::kBadUsage, false, "flag provided but not defined: -Author"},
      {{"-x=1"}, Outcome::kBadUsage, false, "flag provided but not defined: -x"},
      {{"--x"}, Outcome::kBadUsage, false, "flag provided but not defined: -x"},
      {{"-Help"}, Outcome::kBadUsage, false, "flag provided but not defined: -Help"},
      {{"---author"}, Outcome::kBadUsage, false, "bad flag syntax: ---author"},
      {{"-=1"}, Outcome::kBadUsage, false, "bad flag syntax: -=1"},
      {{"--=author"}, Outcome::kBadUsage, false, "bad flag syntax: --=author"},
      {{"-author", "-bogus", "-h"},
       Outcome::kBadUsage,
       true,
       "flag provided but not defined: -bogus"},
  };
  for (const Case& c : cases) {
    std::string label;
    // Joins the arguments, a blank after each, to name the row in a failure; the row without
    // arguments has an empty label.
    for (std::string_view a : c.args) label.append(a).append(" ");
    const CommandLine got = ParseCommandLine(c.args);
    EXPECT_EQ(got.outcome, c.outcome) << label;
    // The value counts only when the run goes on; in help and bad-usage rows the author column is
    // not compared.
    if (got.outcome == Outcome::kRun) {
      EXPECT_EQ(got.author, c.author) << label;
    }
    // Compared for every row, so a run or help outcome must leave the message empty.
    EXPECT_EQ(got.message, c.message) << label;
  }
}

TEST(UsageTextTest, NamesTheProgramAsInvoked) {
  EXPECT_EQ(UsageText("./build/quorvane"), "Usage of ./build/quorvane:\n  -author\n    \t\n");
  // An empty name is what Run passes when the argument vector is empty; the text still keeps its
  // three lines.
  EXPECT_EQ(UsageText(""), "Usage of :\n  -author\n    \t\n");
}

}  // namespace
}  // namespace quorvane::cmd
