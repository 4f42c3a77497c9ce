/*
 * Pins the property lookups to hand-picked code points, one table of cases per test. The first
 * runs every category and class query on each code point, so a row also proves which classes it
 * does not belong to. The second checks uppercase mappings, including characters that must come
 * back unchanged.
 */
#include "base/unicode.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// One code point with the answer expected from each of the five queries; `major` is checked on its
// own, apart from the four flags.
struct CategoryCase {
  char32_t rune;
  MajorCategory major;
  bool lower, upper, digit, space;
};

TEST(UnicodeTest, CategoriesLetterClassesAndWhiteSpace) {
  using M = MajorCategory;
  // Rows pair near neighbours on purpose: 7 and ½ are both numbers but only one is a decimal
  // digit, and U+00A0 is a space while U+200B is not.
  const CategoryCase cases[] = {
      {U'a', M::kLetter, true, false, false, false},
      {U'Z', M::kLetter, false, true, false, false},
      {0x00DF, M::kLetter, true, false, false, false},   // ß
      {0x01C5, M::kLetter, false, false, false, false},  // Dž is Lt, neither case
      {0x5E01, M::kLetter, false, false, false, false},  // 币 is Lo
      {0x0301, M::kMark, false, false, false, false},
      {U'7', M::kNumber, false, false, true, false},
      {0x0663, M::kNumber, false, false, true, false},   // Arabic-Indic three
      {0xFF11, M::kNumber, false, false, true, false},   // fullwidth one
      {0x00BD, M::kNumber, false, false, false, false},  // ½ is No
      {U'-', M::kPunctuation, false, false, false, false},
      {0x3001, M::kPunctuation, false, false, false, false},
      {U'$', M::kSymbol, false, false, false, false},
      {0xFFE5, M::kSymbol, false, false, false, false},
      {U' ', M::kSeparator, false, false, false, true},
      {0x00A0, M::kSeparator, false, false, false, true},
      {0x3000, M::kSeparator, false, false, false, true},
      {0x2028, M::kSeparator, false, false, false, true},
      {U'\t', M::kOther, false, false, false, true},
      {U'\n', M::kOther, false, false, false, true},
      {0x0085, M::kOther, false, false, false, true},     // NEL
      {0x200B, M::kOther, false, false, false, false},    // Cf, and not White_Space
      {0xE000, M::kOther, false, false, false, false},    // private use
      {0x0897, M::kOther, false, false, false, false},    // unassigned before 16.0
      {0x2FFFD, M::kOther, false, false, false, false},   // unassigned
      {0x110000, M::kOther, false, false, false, false},  // outside the code space
  };
  for (const auto& c : cases) {
    // Names the code point in any failure below, since the five expectations share the same lines
    // for all rows. The cast makes it print as a number.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c.rune));
    EXPECT_EQ(GeneralCategoryOf(c.rune), c.major);
    EXPECT_EQ(IsLowercaseLetter(c.rune), c.lower);
    EXPECT_EQ(IsUppercaseLetter(c.rune), c.upper);
    EXPECT_EQ(IsDecimalDigit(c.rune), c.digit);
    EXPECT_EQ(IsWhiteSpace(c.rune), c.space);
  }
}

TEST(UnicodeTest, SimpleUppercase) {
  // Characters without a mapping expect themselves, and so does 0x110000: the search finds no
  // entry for it and returns the input, with no replacement character involved.
  const std::pair<char32_t, char32_t> cases[] = {
      {U'a', U'A'},     {U'z', U'Z'},         {U'A', U'A'}, {U'1', U'1'}, {0x00E9, 0x00C9},  // é
      {0x00DF, 0x00DF},                      // ß has no one-letter uppercase
      {0x00FF, 0x0178},                      // ÿ maps outside Latin-1
      {0x01C6, 0x01C4},                      // dž
      {0x03C3, 0x03A3},                      // σ
      {0x0450, 0x0400}, {0x10428, 0x10400},  // Deseret, beyond the BMP
      {0x5E01, 0x5E01}, {0x110000, 0x110000},
  };
  for (const auto& [from, to] : cases) {
    EXPECT_EQ(SimpleUppercase(from), to) << std::hex << static_cast<uint32_t>(from);
  }
}

}  // namespace
}  // namespace quorvane
