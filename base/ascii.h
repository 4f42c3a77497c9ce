// ASCII case folding and comparison: for protocol names (HTTP header names, JSON keys, method
// names), whose case rules are ASCII's whatever the text around them is.
#ifndef QUORVANE_BASE_ASCII_H_
#define QUORVANE_BASE_ASCII_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

// `c` in lower case when it is an ASCII capital; every other byte unchanged.
inline constexpr char AsciiToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `s` with its ASCII capitals in lower case.
inline std::string AsciiStrToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiToLower(c);
  return out;
}

// True when `a` and `b` are equal once ASCII capitals are folded to lower case.
inline constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiToLower(a[i]) != AsciiToLower(b[i])) return false;
  }
  return true;
}

}  // namespace quorvane

#endif  // QUORVANE_BASE_ASCII_H_
