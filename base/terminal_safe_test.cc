#include "base/terminal_safe.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

constexpr std::string_view kR = "\xEF\xBF\xBD";  // U+FFFD

std::string R(int n = 1) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kR;
  return s;
}

TEST(TerminalSafeTest, ReplacesWhatATerminalWouldActOn) {
  struct Case {
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"", ""},
      {"709.23", "709.23"},
      {"美元 USD", "美元 USD"},
      {"a\tb\nc", "a\tb\nc"},  // TAB and LF keep their meaning
      // Window title, clipboard write, clear screen: only ESC and BEL go, the rest shows as text.
      {"\x1b]0;PWNED\a", R() + "]0;PWNED" + R()},
      {"\x1b]52;c;aGk=\a", R() + "]52;c;aGk=" + R()},
      {"\x1b[2J", R() + "[2J"},
      {"12\r34", "12" + R() + "34"},
      {"a\r\nb", "a" + R() + "\nb"},
      {std::string("\0x", 2), R() + "x"},
      {"\x01\x08\x0b\x0c\x1f", R(5)},
      {"\x7f", R()},
      // C1 controls, encoded as UTF-8: U+0080, U+009B (CSI), U+009F; U+00A0 is printable.
      {"\xC2\x80|\xC2\x9B"
       "31m|\xC2\x9F|\xC2\xA0",
       R() + "|" + R() + "31m|" + R() + "|\xC2\xA0"},
      // Bytes that are not UTF-8 are replaced one by one, a lone 0x9B (CSI in Latin-1) included.
      {"\x9b"
       "2J",
       R() + "2J"},
      {"\xFF\xFE", R(2)},
      {"\xE5\xB8", R(2)},      // a three-byte form cut short
      {"\xC0\x9B", R(2)},      // an overlong form of a C1 control
      {"\xED\xA0\x80", R(3)},  // a surrogate
      {"\xEF\xBF\xBD", R()},   // a real U+FFFD stays one
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalSafe(c.in), c.want) << testing::PrintToString(c.in);
  }
}

TEST(TerminalSafeTest, OutputIsAFixedPoint) {
  const std::string once = TerminalSafe(
      "\x1b[31m\xC2\x9B\r\xFF"
      "ok\t\n");
  EXPECT_EQ(TerminalSafe(once), once);
}

}  // namespace
}  // namespace quorvane
