// Unicode character properties used by the table engine: the width class behind display
// widths, the General_Category classes that split, case and quote text, simple uppercase and
// White_Space.
//
// Widths follow East_Asian_Width of Unicode 17.0; the categories, case mappings and
// White_Space follow Unicode 15.0. Every lookup takes the same two table steps.
#ifndef QUORVANE_BASE_UNICODE_H_
#define QUORVANE_BASE_UNICODE_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstdint>

namespace quorvane {

// The first letter of General_Category: L, M, N, P, S, Z, C (unassigned code points are
// kOther, as are controls, format characters, surrogates and private use).
enum class MajorCategory { kLetter, kMark, kNumber, kPunctuation, kSymbol, kSeparator, kOther };

// How many columns a code point takes, before the East Asian mode is applied.
enum class WidthClass : uint8_t {
  kZero,       // marks, format characters, controls
  kNarrow,     // one column
  kWide,       // two columns
  kAmbiguous,  // one column, two in East Asian mode
};

MajorCategory GeneralCategoryOf(char32_t rune);
WidthClass WidthClassOf(char32_t rune);

bool IsLowercaseLetter(char32_t rune);  // Ll
bool IsUppercaseLetter(char32_t rune);  // Lu
bool IsDecimalDigit(char32_t rune);     // Nd
bool IsWhiteSpace(char32_t rune);       // White_Space

// The simple (one code point) uppercase mapping; the rune itself when it has none.
char32_t SimpleUppercase(char32_t rune);

}  // namespace quorvane

#endif  // QUORVANE_BASE_UNICODE_H_
