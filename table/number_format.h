// How numbers appended as numbers become cell text: a fixed precision, a thousands separator
// and a text for a missing value, per column (CellConfig::Numbers).
//
// The defaults keep the plain conversion of table/convert.h exactly: integers in decimal,
// floating point as the shortest text that reads back the same, NaN as "NaN", infinities as
// "+Inf" and "-Inf", an empty std::optional as "". The text never depends on the locale: the
// point is always ".", and digits are never grouped unless asked.
#ifndef QUORVANE_TABLE_NUMBER_FORMAT_H_
#define QUORVANE_TABLE_NUMBER_FORMAT_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "table/convert.h"

namespace quorvane::table {

// Precision for the shortest text that reads back as the same number.
inline constexpr int kShortestPrecision = -1;
// The largest precision a table accepts; a larger one makes Render and Start fail.
inline constexpr int kMaxPrecision = 100;

struct NumberFormat {
  // Digits after the point of a floating-point value, rounded to nearest, ties to even (0: no
  // point). kShortestPrecision: the shortest text that reads back the same. Integers are
  // always exact and never get a point.
  int Precision = kShortestPrecision;
  // Put between groups of three digits of the whole part ("," gives "1,234,567.5"); empty:
  // none.
  std::string Thousands;
  // The text of a missing value: an empty std::optional, and NaN. Unset: "" and "NaN".
  std::optional<std::string> Missing;

  bool IsSet() const {
    return Precision != kShortestPrecision || !Thousands.empty() || Missing.has_value();
  }
  friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// The formats of one section: Global for every column, PerColumn[i] for column i where set.
struct NumberFormats {
  NumberFormat Global;
  std::vector<NumberFormat> PerColumn;

  const NumberFormat& For(size_t col) const {
    return col < PerColumn.size() && PerColumn[col].IsSet() ? PerColumn[col] : Global;
  }
  friend bool operator==(const NumberFormats&, const NumberFormats&) = default;
};

// The text of a number under `format`.
std::string FormatNumber(long long v, const NumberFormat& format);
std::string FormatNumber(unsigned long long v, const NumberFormat& format);
std::string FormatNumber(double v, const NumberFormat& format);
std::string FormatNumber(float v, const NumberFormat& format);
std::string FormatNumber(long double v, const NumberFormat& format);

// The text of a missing value under `format`.
inline std::string FormatMissing(const NumberFormat& format) {
  return format.Missing.value_or(std::string());
}

namespace internal {

// A value that `format` applies to: an integer or a floating-point number (not a boolean, a
// character or a byte).
template <typename T>
concept Number = (std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                  !std::same_as<T, char16_t> && !std::same_as<T, char32_t>) ||
    std::floating_point<T>;

template <typename T>
inline constexpr bool kIsOptionalNumber = false;
template <typename T>
inline constexpr bool kIsOptionalNumber<std::optional<T>> = Number<T>;

template <Number T>
std::string FormatAny(T v, const NumberFormat& format) {
  if constexpr (std::floating_point<T>) {
    return FormatNumber(v, format);
  } else if constexpr (std::is_signed_v<T>) {
    return FormatNumber(static_cast<long long>(v), format);
  } else {
    return FormatNumber(static_cast<unsigned long long>(v), format);
  }
}

}  // namespace internal

// The text of one value: a number, or an optional number, under `format`; any other value as
// convertToString gives it.
template <typename T>
std::string convertToString(T&& v, const NumberFormat& format) {
  using U = internal::Bare<T>;
  if constexpr (internal::Number<U>) {
    return internal::FormatAny(v, format);
  } else if constexpr (internal::kIsOptionalNumber<U>) {
    return v ? internal::FormatAny(*v, format) : FormatMissing(format);
  } else {
    return convertToString(std::forward<T>(v));
  }
}

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_NUMBER_FORMAT_H_
