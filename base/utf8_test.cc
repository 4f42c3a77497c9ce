/*
 * These tests pin down the UTF-8 helpers by rune and by byte count together. The count matters
 * because an ill-formed sequence and a genuine U+FFFD give the same rune: size 3 means the
 * character was really in the text, size 1 means one bad byte to step over, and size 0 means there
 * was nothing to decode. Fixed tables cover decoding from the front and from the back, and a sweep
 * over the scalar values checks that encoding and decoding agree.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

struct DecodeCase {
  std::string input;
  char32_t rune;
  int size;
};

TEST(DecodeRuneTest, DecodesWellFormedAndRejectsIllFormedSequences) {
  const DecodeCase cases[] = {
      {"a", U'a', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE5\xB8\x81", 0x5E01, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\xEF\xBF\xBD", 0xFFFD, 3},  // a real U+FFFD is three bytes, not an error
      {"\xFF", 0xFFFD, 1},
      {"\x80", 0xFFFD, 1},              // stray continuation
      {"\xC0\xAF", 0xFFFD, 1},          // overlong '/'
      {"\xE0\x80\xAF", 0xFFFD, 1},      // overlong three-byte form
      {"\xED\xA0\x80", 0xFFFD, 1},      // surrogate U+D800
      {"\xF4\x90\x80\x80", 0xFFFD, 1},  // above U+10FFFF
      {"\xF5\x80\x80\x80", 0xFFFD, 1},
      {"\xE5\xB8", 0xFFFD, 1},  // truncated
      {"\xF0\x9F\x98", 0xFFFD, 1},
      {"\xE5"
       "a",
       0xFFFD, 1},
  };
  for (const auto& c : cases) {
    const DecodedRune d = DecodeRune(c.input, 0);
    EXPECT_EQ(d.rune, c.rune) << testing::PrintToString(c.input);
    EXPECT_EQ(d.size, c.size) << testing::PrintToString(c.input);
  }
}

TEST(DecodeRuneTest, DecodesAtOffsetAndStopsAtEnd) {
  const std::string s = "a\xE5\xB8\x81";
  // The string is four bytes long: 'a' at 0 and the three-byte character at 1 to 3. Offset 4 is
  // therefore the end, where size 0 keeps it apart from an error's size 1.
  EXPECT_EQ(DecodeRune(s, 1).rune, 0x5E01u);
  EXPECT_EQ(DecodeRune(s, 4).size, 0);
}

TEST(DecodeLastRuneTest, DecodesTheLastCharacterOrOneInvalidByte) {
  const struct {
    std::string_view text;
    char32_t rune;
    int size;
  } cases[] = {
      {"", kReplacementChar, 0},
      {"ab", U'b', 1},
      {"x\u00e9", U'\u00e9', 2},
      {"x\u3000", U'\u3000', 3},
      {"\U0001F600", U'\U0001F600', 4},
      {"x\xe3\x80", kReplacementChar, 1},             // cut-off sequence: its last byte alone
      {"\x80\x80\x80\x80\x80", kReplacementChar, 1},  // no lead within four bytes
      {"x\xff", kReplacementChar, 1},
      {"\xed\xa0\x80", kReplacementChar, 1},  // a surrogate is ill-formed
  };
  for (const auto& c : cases) {
    const DecodedRune d = DecodeLastRune(c.text);
    EXPECT_EQ(d.rune, c.rune) << testing::PrintToString(std::string(c.text));
    EXPECT_EQ(d.size, c.size) << testing::PrintToString(std::string(c.text));
  }
}

TEST(AppendUtf8Test, RoundTripsEveryScalarValueAndReplacesTheRest) {
  // Asserts stop the sweep at its first mismatch, which would otherwise be reported again for
  // value after value.
  for (char32_t r = 0; r <= kMaxRune; ++r) {
    if (r >= 0xD800 && r <= 0xDFFF) continue;
    std::string s;
    AppendUtf8(s, r);
    const DecodedRune d = DecodeRune(s, 0);
    ASSERT_EQ(d.rune, r);
    ASSERT_EQ(static_cast<size_t>(d.size), s.size());
  }
  // Both values go into one string, so the six expected bytes also show that the second call
  // appends instead of overwriting.
  std::string s;
  AppendUtf8(s, 0xD800);
  AppendUtf8(s, 0x110000);
  EXPECT_EQ(s, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(IsValidUtf8Test, AcceptsOnlyWellFormedText) {
  EXPECT_TRUE(IsValidUtf8(""));
  // An encoded U+FFFD counts as valid text, so validity can't be judged by looking for that rune
  // alone.
  EXPECT_TRUE(IsValidUtf8("币种 USD \xEF\xBF\xBD"));
  EXPECT_FALSE(IsValidUtf8("abc\xFF"));
  EXPECT_FALSE(IsValidUtf8("\xE5\xB8"));
}

}  // namespace
}  // namespace quorvane
