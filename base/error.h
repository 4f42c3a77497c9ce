// Error values shared by every library of the project.
//
// Operations that can fail return `Result<T>` (a value or an error) or `Status` (an error or
// nothing). Errors never travel as exceptions across a library boundary.
#ifndef QUORVANE_BASE_ERROR_H_
#define QUORVANE_BASE_ERROR_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quorvane {

// An error: the text shown to the user, and optionally the error it wraps.
// `message()` is the whole text, the cause's text included when the wrapper put it there.
class Error {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}

  // An error whose text is `prefix + ": " + cause.message()`, keeping `cause` reachable.
  static Error Wrap(std::string_view prefix, Error cause) {
    std::string text(prefix);
    text += ": ";
    text += cause.message();
    return Wrapping(std::move(text), std::move(cause));
  }

  // An error with its own text that keeps `cause` reachable without repeating its text.
  static Error Wrapping(std::string message, Error cause) {
    Error e(std::move(message));
    e.cause_ = std::make_shared<const Error>(std::move(cause));
    return e;
  }

  const std::string& message() const { return message_; }
  const Error* cause() const { return cause_.get(); }

  friend bool operator==(const Error& a, const Error& b) { return a.message_ == b.message_; }

 private:
  std::string message_;
  std::shared_ptr<const Error> cause_;
};

// The outcome of an operation without a value: no error means success.
using Status = std::optional<Error>;

// A value of type T, or the error that prevented it.
template <typename T>
class Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const Error& error() const { return std::get<1>(v_); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace quorvane

#endif  // QUORVANE_BASE_ERROR_H_
