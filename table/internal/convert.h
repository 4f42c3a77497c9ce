// The building blocks of the value conversion (table/convert.h): the kinds of value it tells
// apart and the formatters behind them. Internal to the table: the public conversion templates
// need them, so this header ships with the public ones, but callers use `convertToString` and
// `RecordField`.
#ifndef QUORVANE_TABLE_INTERNAL_CONVERT_H_
#define QUORVANE_TABLE_INTERNAL_CONVERT_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <ranges>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "base/error.h"

namespace quorvane::table {

struct RecordField;  // table/convert.h

namespace internal {

template <typename T>
using Bare = std::remove_cvref_t<T>;

template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <typename T>
concept Text = std::convertible_to<const T&, std::string_view> && !std::is_pointer_v<Bare<T>>;

template <typename T>
concept CharPointer =
    std::is_pointer_v<T> && std::same_as < std::remove_cv_t<std::remove_pointer_t<T>>,
char > ;

template <typename T>
concept Byte =
    std::same_as<T, std::uint8_t> || std::same_as<T, std::byte> || std::same_as<T, unsigned char>;

template <typename T>
concept Range = std::ranges::input_range<const T&> && !Text<T>;

template <typename T>
concept ByteRange = Range<T> && Byte<Bare<std::ranges::range_value_t<const T&>>> &&
    std::ranges::contiguous_range<const T&>;

template <typename T>
concept TextRange = Range<T> && Text<Bare<std::ranges::range_value_t<const T&>>>;

template <typename T>
concept ErrorValue = std::same_as<T, quorvane::Error> || std::same_as<T, std::error_code> ||
    std::derived_from<T, std::exception>;

template <typename T>
concept HasString = requires(const T& v) {
  { v.String() } -> std::convertible_to<std::string_view>;
};

template <typename T>
concept Streamable = requires(std::ostream& os, const T& v) {
  os << v;
};

template <typename T>
concept Record = requires(const T& v) {
  { TableFields(v) } -> std::convertible_to<std::vector<RecordField>>;
};

std::string FormatFloat(double v);
std::string FormatFloat(float v);
std::string FormatFloat(long double v);
std::string ReadPrefix(std::istream& in);

template <std::integral T>
std::string FormatInteger(T v) {
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace internal

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_INTERNAL_CONVERT_H_
