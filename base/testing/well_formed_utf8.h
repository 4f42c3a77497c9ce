// A check of UTF-8 for the fuzzers, deliberately independent of the program's own decoder.
#ifndef QUORVANE_BASE_TESTING_WELL_FORMED_UTF8_H_
#define QUORVANE_BASE_TESTING_WELL_FORMED_UTF8_H_

#include <cstddef>
#include <string_view>

namespace quorvane::testing {

// Whether `s` is well-formed UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
inline bool IsWellFormedUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c;
    size_t n;
    if (b < 0x80) {
      c = b, n = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F, n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F, n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07, n = 4;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + k]);
      if ((cont & 0xC0) != 0x80) return false;
      c = (c << 6) | (cont & 0x3F);
    }
    const char32_t min[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < min[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

}  // namespace quorvane::testing

#endif  // QUORVANE_BASE_TESTING_WELL_FORMED_UTF8_H_
