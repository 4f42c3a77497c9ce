// Turning caller values into cell texts.
//
// A value converts by the first rule that fits: null pointers give "", texts stay as they are,
// integers print in decimal, booleans as "true"/"false", floating point as the shortest decimal
// that reads back the same (never with an exponent), an empty std::optional as "", a byte
// vector as its bytes, an input stream as its first 512 bytes, errors as their message, and
// anything else through its `String()` member or its stream `operator<<`.
//
// Records opt in to one cell per field by an ADL-visible function
//   std::vector<RecordField> TableFields(const T&);
// whose names also serve as column titles when the table derives its header from a record.
#ifndef QUORVANE_TABLE_CONVERT_H_
#define QUORVANE_TABLE_CONVERT_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <concepts>
#include <cstddef>
#include <exception>
#include <istream>
#include <ranges>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "base/error.h"
#include "table/internal/convert.h"

namespace quorvane::table {

// One field of a record: its column name and its cell text.
struct RecordField {
  std::string name;
  std::string text;
};

// The text of one value, for a value that is one cell among several or one list element.
// An input stream is read for its text, so it must come in modifiable.
template <typename T>
std::string convertToString(T&& v) {
  using namespace internal;
  using U = Bare<T>;
  if constexpr (std::derived_from<U, std::istream>) {
    static_assert(!std::is_const_v<std::remove_reference_t<T>>,
                  "a stream is read, pass it mutable");
    return ReadPrefix(v);
  } else if constexpr (std::is_null_pointer_v<U>) {
    return {};
  } else if constexpr (CharPointer<U>) {
    return v == nullptr ? std::string() : std::string(v);
  } else if constexpr (std::is_pointer_v<U>) {
    if (v == nullptr) return {};
    if constexpr (std::derived_from<std::remove_cv_t<std::remove_pointer_t<U>>, std::istream> &&
                  !std::is_const_v<std::remove_pointer_t<U>>) {
      return ReadPrefix(*v);
    } else {
      return convertToString(*v);
    }
  } else if constexpr (Text<U>) {
    return std::string(std::string_view(v));
  } else if constexpr (std::same_as<U, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::same_as<U, char>) {
    return std::string(1, v);
  } else if constexpr (std::same_as<U, std::byte>) {
    return FormatInteger(std::to_integer<unsigned>(v));
  } else if constexpr (std::integral<U>) {
    return FormatInteger(v);
  } else if constexpr (std::floating_point<U>) {
    return FormatFloat(v);
  } else if constexpr (ByteRange<U>) {
    const auto* p = reinterpret_cast<const char*>(std::ranges::data(v));
    return std::string(p, p + std::ranges::size(v));
  } else if constexpr (kIsOptional<U>) {
    return v ? convertToString(*v) : std::string();
  } else if constexpr (std::same_as<U, quorvane::Error> || std::same_as<U, std::error_code>) {
    return v.message();
  } else if constexpr (std::derived_from<U, std::exception>) {
    return v.what();
  } else if constexpr (HasString<U>) {
    return std::string(std::string_view(v.String()));
  } else {
    static_assert(Streamable<U>, "no text form: give the type a String() member or operator<<");
    std::ostringstream out;
    out << v;
    return std::move(out).str();
  }
}

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_CONVERT_H_
