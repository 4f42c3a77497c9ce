#include "table/width/truncate.h"

#include <string>

#include "gtest/gtest.h"
#include "table/width/internal/measure_width.h"
#include "table/width/tab.h"
#include "table/width/width.h"

namespace quorvane::table::width {
namespace {

struct TruncateCase {
  std::string s;
  int max_width;
  std::string suffix;
  std::string want;
  const char* want_east_asian = nullptr;  // when "…" counts 2 columns and the result differs
};

void ExpectTruncations(const TruncateCase* begin, const TruncateCase* end) {
  for (const TruncateCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message()
                 << '"' << c->s << "\" to " << c->max_width << " with \"" << c->suffix << '"');
    const bool east_asian = internal::widthSettings().eastAsian;
    EXPECT_EQ(Truncate(c->s, c->max_width, c->suffix),
              east_asian && c->want_east_asian ? c->want_east_asian : c->want);
  }
}

TEST(TruncateTest, PlainText) {
  const TruncateCase cases[] = {
      {"hello", 3, "", "hel"},
      {"hello", 3, "…", "he…", "h…"},
      {"hello", 2, "…", "h…", "…"},  // East Asian, exactly the suffix's width: suffix alone
      {"hello", 1, "…", "…", ""},    // no room for text; East Asian, none for the suffix
      {"hello", 5, "", "hello"},
      {"ab", 5, "…", "ab…"},  // fits with room to spare: the suffix is added anyway
      {"ab", 2, "…", "ab"},
      {"币种", 3, "", "币"},  // a wide character that does not fit whole is left out
      {"币种", 3, "…", "币…", "…"},
      {"a币", 2, "", "a"},
      {"e\u0301e\u0301e", 2, "", "e\u0301e\u0301"},  // zero-width marks ride along
      {"hello", 0, "", ""},
      {"hello", 0, "…", ""},
      {"hello", -1, "", ""},
      {"", -1, "…", ""},
      {"", 0, "", ""},
      {"", 0, "…", ""},
      {"", 3, "", ""},
      {"", 3, "…", "…"},
      {"hello", 2, "...", ""},  // the suffix alone is too wide
  };
  ExpectTruncations(std::begin(cases), std::end(cases));
}

TEST(TruncateTest, EscapeSequencesStayWholeAndAreReset) {
  const std::string red = "\x1b[31m";
  const std::string reset = "\x1b[0m";
  const std::string link = "\x1b]8;;https://example.com/\x1b\\";
  const std::string link_bel = "\x1b]8;;https://example.com/\x07";
  const std::string unlink = "\x1b]8;;\x1b\\";
  const TruncateCase cases[] = {
      {red + "hello" + reset, 3, "", red + "hel" + reset},
      {red + "hello" + reset, 3, "…", red + "he" + reset + "…", "\x1b[31mh\x1b[0m…"},
      {red + "hel" + reset + "lo", 3, "", red + "hel" + reset},  // already ends in reset
      {red + "he" + reset + "llo", 3, "", red + "he" + reset + "l" + reset},
      {red + "hi", 5, "", red + "hi" + reset},  // fits: the style is still closed
      {red + "hi" + reset, 5, "", red + "hi" + reset},
      {red + "hi", 5, "…", red + "hi" + reset + "…"},
      {red + "hello", 1, "…", red + reset + "…", ""},  // leading sequences come along
      {red, 5, "", red},                               // nothing visible: returned as it is
      {red, 0, "", ""},
      {red, 1, "…", "…", "\x1b[31m"},
      {link + "link" + unlink + " tail", 4, "", link + "link" + unlink + reset},
      {link_bel + "link\x1b]8;;\x07 tail", 4, "", link_bel + "link\x1b]8;;\x07" + reset},
      {"abcd\x1b[31", 4, "", "abcd" + reset},  // cut inside a styled sequence with text kept
      {"\x1b]0;title" + red + "hello", 3, "", red + "hel" + reset},  // unterminated OSC ends at ESC
      {"\x1b[31", 1, "", ""},
      {"ab\x1b"
       "Xcd efgh",
       4, "", "ab"},  // an unknown sequence runs to the next ESC
      {"ab\x1b"
       "Xcd\x1b[1mefgh",
       4, "", "ab\x1b[1mef" + reset},
  };
  ExpectTruncations(std::begin(cases), std::end(cases));
}

TEST(TruncateTest, TabsCountTheTabWidth) {
  const int tab = TabWidth();
  EXPECT_EQ(Truncate("a\tb", 1 + tab), "a\t");
  EXPECT_EQ(Truncate("a\tb", tab), "a");
  EXPECT_EQ(Truncate("a\tb", 2 + tab), "a\tb");
}

TEST(TruncateTest, SuffixPiecesAreJoined) {
  EXPECT_EQ(Truncate("hello", 4, {".", "."}), "he..");
  EXPECT_EQ(Truncate("hello", 4, {}), "hell");
}

// Whatever the input, a cut result is never wider than asked.
TEST(TruncateTest, NeverWiderThanTheLimit) {
  const std::string texts[] = {"现汇买入价 USD 7.1234", "\x1b[1m币种\x1b[0m and more", "a\tb\tc",
                               "\xff\xfe broken", "\x1b]8;;x\x07link\x1b]8;;\x07 and text"};
  for (const std::string& s : texts) {
    for (int max = 0; max <= Width(s) + 2; ++max) {
      for (const char* suffix : {"", "…", "<>"}) {
        SCOPED_TRACE(testing::Message() << s << " " << max << " " << suffix);
        EXPECT_LE(Width(Truncate(s, max, suffix)), max);
      }
    }
  }
}

}  // namespace
}  // namespace quorvane::table::width
