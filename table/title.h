// Turning identifier-like header texts into display titles ("currencyName" -> "CURRENCY NAME").
#ifndef QUORVANE_TABLE_TITLE_H_
#define QUORVANE_TABLE_TITLE_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::table {

// The words of `text` at changes between lower case, upper case, digits and everything else;
// an upper-case letter right before lower case starts the next word ("PDFLoader" -> "PDF",
// "Loader"). Groups of white space and lone "_" are dropped. Invalid UTF-8 is one word.
std::vector<std::string> SplitCamelCase(std::string_view text);

// `text` upper-cased, with "_" and word-joining "." turned into spaces and the ends trimmed.
// A non-empty text that trims to nothing becomes a single space.
std::string Title(std::string_view text);

// `Title` of the words of `SplitCamelCase(text)` joined by single spaces. Colour and link
// escape sequences are copied as they are; each run of text between them is formatted so, a
// blank kept where one parted two runs' words.
std::string AutoFormatTitle(std::string_view text);

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_TITLE_H_
