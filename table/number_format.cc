#include "table/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "table/internal/convert.h"

namespace quorvane::table {

namespace {

// `digits` (an optional "-", digits, then perhaps a point and more) with `sep` between groups
// of three digits of the whole part.
std::string Group(std::string_view digits, const std::string& sep) {
  if (sep.empty()) return std::string(digits);
  const size_t sign = !digits.empty() && digits.front() == '-' ? 1 : 0;
  const size_t point = std::min(digits.find('.'), digits.size());
  const size_t whole = point - sign;
  std::string out(digits.substr(0, sign));
  out.reserve(digits.size() + (whole / 3) * sep.size());
  for (size_t i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0) out += sep;
    out += digits[sign + i];
  }
  out += digits.substr(point);
  return out;
}

template <typename F>
std::string Float(F v, const NumberFormat& format) {
  if (std::isnan(v)) return format.Missing.value_or("NaN");
  if (std::isinf(v)) return internal::FormatFloat(v);
  if (format.Precision == kShortestPrecision) {
    return Group(internal::FormatFloat(v), format.Thousands);
  }
  // Bounded here too: the conversion runs when a value is appended, before Render refuses the
  // setting.
  const int precision = std::clamp(format.Precision, 0, kMaxPrecision);
  // A double needs up to 309 whole digits, a long double some 4933: grow until it fits.
  std::string out(static_cast<size_t>(precision) + 64, '\0');
  for (;;) {
    const auto res = std::to_chars(out.data(), out.data() + out.size(), v,
                                   std::chars_format::fixed, precision);
    if (res.ec == std::errc()) {
      out.resize(static_cast<size_t>(res.ptr - out.data()));
      return Group(out, format.Thousands);
    }
    out.resize(out.size() * 4);
  }
}

}  // namespace

std::string FormatNumber(long long v, const NumberFormat& format) {
  return Group(internal::FormatInteger(v), format.Thousands);
}
std::string FormatNumber(unsigned long long v, const NumberFormat& format) {
  return Group(internal::FormatInteger(v), format.Thousands);
}
std::string FormatNumber(double v, const NumberFormat& format) { return Float(v, format); }
std::string FormatNumber(float v, const NumberFormat& format) { return Float(v, format); }
std::string FormatNumber(long double v, const NumberFormat& format) { return Float(v, format); }

}  // namespace quorvane::table
