#include "cmd/quoted.h"

#include <gtest/gtest.h>

namespace quorvane::cmd {
namespace {

TEST(QuotedTest, EscapesWhatIsNotPrintableAndKeepsTheRest) {
  struct Case {
    std::string_view input;
    std::string_view want;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"yes", R"("yes")"},
      {"a b", R"("a b")"},
      {R"(say "hi" \ now)", R"("say \"hi\" \\ now")"},
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string_view("\0\x1b\x7f", 3), R"("\x00\x1b\x7f")"},
      {"是的", R"("是的")"},                            // wide letters stay as typed
      {"e\xcc\x81", "\"e\xcc\x81\""},                   // combining mark
      {"¥€½", R"("¥€½")"},                              // symbols and numbers
      {"\xc2\xa0|\xe3\x80\x80", R"("\u00a0|\u3000")"},  // spaces other than the blank
      {"\xc2\x85", R"("\u0085")"},                      // C1 control
      {"\xe2\x80\x8b", R"("\u200b")"},                  // format character
      {"\xf3\xa0\x80\x81", R"("\U000e0001")"},          // format character beyond the BMP
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},     // emoji is a symbol
      {"\xf4\x8f\xbf\xbf", R"("\U0010ffff")"},          // unassigned
      {"a\xff"
       "b",
       R"("a\xffb")"},                        // a byte that is not UTF-8
      {"\xe4\xb8", R"("\xe4\xb8")"},          // truncated sequence, byte by byte
      {"\xed\xa0\x80", R"("\xed\xa0\x80")"},  // encoded surrogate
      {"\xef\xbf\xbd", "\"\xef\xbf\xbd\""},   // a real U+FFFD is printable
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.input), c.want) << c.input;
  }
}

}  // namespace
}  // namespace quorvane::cmd
