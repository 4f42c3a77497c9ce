#include "base/terminal_width.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "base/testing/fake_system.h"

namespace quorvane {
namespace {

// COLUMNS wins when valid; otherwise the terminal on the descriptor; otherwise nothing.
TEST(TerminalWidthTest, ColumnsThenTerminalThenNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> columns;  // unset: COLUMNS not in the environment
    std::optional<int> terminal;         // the size descriptor 1 reports; unset: no terminal
    std::optional<int> want;
  };
  const Case cases[] = {
      {"columns alone", "100", std::nullopt, 100},
      {"columns over the terminal", "100", 80, 100},
      {"terminal alone", std::nullopt, 80, 80},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
      {"empty columns", "", 72, 72},
      {"zero", "0", 72, 72},
      {"negative", "-5", 72, 72},
      {"plus sign", "+90", 72, 72},
      {"blank around", " 90", 72, 72},
      {"trailing text", "90x", 72, 72},
      {"fraction", "90.5", 72, 72},
      {"past the bound", "100001", 72, 72},
      {"overflow", "99999999999999999999", 72, 72},
      {"at the bound", "100000", 72, 100000},
      {"one", "1", std::nullopt, 1},
      {"invalid and no terminal", "wide", std::nullopt, std::nullopt},
      {"terminal reports no size", std::nullopt, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    FakeSystem sys;
    if (c.columns) sys.env["COLUMNS"] = *c.columns;
    if (c.terminal) sys.terminals[1] = *c.terminal;
    EXPECT_EQ(TerminalWidth(sys, 1), c.want) << c.name;
  }
}

// The terminal is looked up on the descriptor asked about, not on another one.
TEST(TerminalWidthTest, AsksTheGivenDescriptor) {
  FakeSystem sys;
  sys.terminals[2] = 50;
  EXPECT_EQ(TerminalWidth(sys, 1), std::nullopt);
  EXPECT_EQ(TerminalWidth(sys, 2), 50);
}

// The real system: a pipe and a closed descriptor are no terminal.
TEST(TerminalWidthTest, RealSystemSeesNoTerminalOnAPipeOrBadDescriptor) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(RealSystem().TerminalColumns(fds[1]), std::nullopt);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(RealSystem().TerminalColumns(fds[1]), std::nullopt);
  EXPECT_EQ(RealSystem().TerminalColumns(-1), std::nullopt);
}

}  // namespace
}  // namespace quorvane
