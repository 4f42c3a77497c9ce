/*
 * Answers character property questions from generated tables. One packed byte per code point holds
 * the width class, major category, minor class and White_Space flag, and each query masks out its
 * own field; uppercase mappings sit in a separate sorted table.
 */
#include "base/unicode.h"

#include <algorithm>
#include <iterator>

#include "base/internal/unicode_data.h"
#include "base/utf8.h"

namespace quorvane {

namespace {

namespace data = unicode_data;

// Values outside the code space read as an unassigned code point would.
uint8_t Properties(char32_t rune) {
  // The substitution keeps every table lookup within the code space.
  return rune > kMaxRune ? data::PropertiesOf(0x10FFFF) : data::PropertiesOf(rune);
}

int Minor(char32_t rune) { return Properties(rune) >> data::kMinorShift & data::kMinorMask; }

}  // namespace

MajorCategory GeneralCategoryOf(char32_t rune) {
  return static_cast<MajorCategory>(Properties(rune) >> data::kMajorShift & data::kMajorMask);
}

WidthClass WidthClassOf(char32_t rune) {
  return static_cast<WidthClass>(Properties(rune) & data::kWidthClassMask);
}

bool IsLowercaseLetter(char32_t rune) { return Minor(rune) == 1; }
bool IsUppercaseLetter(char32_t rune) { return Minor(rune) == 2; }
bool IsDecimalDigit(char32_t rune) { return Minor(rune) == 3; }

bool IsWhiteSpace(char32_t rune) { return (Properties(rune) & data::kWhiteSpaceBit) != 0; }

char32_t SimpleUppercase(char32_t rune) {
  const auto* end = std::end(data::kUppercase);
  // Binary search, so kUppercase must stay sorted by `from`. It finds the first entry not below
  // `rune`, which may belong to a later code point, hence the equality check.
  const auto* it =
      std::lower_bound(std::begin(data::kUppercase), end, rune,
                       [](const data::CaseMapping& m, char32_t r) { return m.from < r; });
  return it != end && it->from == rune ? it->to : rune;
}

}  // namespace quorvane
