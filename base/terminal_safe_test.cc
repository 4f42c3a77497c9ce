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
      // Bidirectional controls and the line and paragraph separators, each at its edge:
      // U+061C, U+200E, U+200F, U+2028 to U+202E, U+2066 to U+2069.
      {"\xD8\x9C|\xE2\x80\x8E|\xE2\x80\x8F", R() + "|" + R() + "|" + R()},
      {"\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAA\xE2\x80\xAE", R(4)},
      {"1.5\xE2\x80\xAE" "USD", "1.5" + R() + "USD"},  // an override left open
      {"\xE2\x81\xA6\xE2\x81\xA9", R(2)},
      // Their neighbours are ordinary text: U+061B, U+200D (joiner), U+2027, U+202F, U+2065,
      // U+206A, U+FE0F (variation selector), U+00AD (soft hyphen).
      {"\xD8\x9B\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xEF\xB8\x8F\xC2\xAD",
       "\xD8\x9B\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xEF\xB8\x8F\xC2\xAD"},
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
