// Error values shared by every library of the project.
//
// Operations that can fail return `Result<T>` (a value or an error) or `Status` (success or an
// error). Both answer `ok()` the same way and must be looked at: dropping one is a compile
// warning, so a failure cannot vanish by accident. Errors never travel as exceptions across a
// library boundary.
#ifndef QUORVANE_BASE_ERROR_H_
#define QUORVANE_BASE_ERROR_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cassert>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quorvane {

// What went wrong, for code that must tell failures apart; the text is for people only.
enum class ErrorKind {
  kOther,    // none of the kinds below
  kSend,     // a request could not be sent, or its reply's headers not received
  kBody,     // the final reply's body could not be received or its coding undone
  kTimeout,  // an exchange ran past its time limit
  kLimit,    // a reply went past one of the client's size or redirect limits
  kDecode,   // a reply is not the document that was expected
  kService,  // the service answered, and its answer is a failure
  kWrite,    // output could not be written
  kMemory,   // memory ran out
};

// An error: its kind, the text shown to the user, and optionally the error it wraps.
// `message()` is the whole text, the cause's text included.
class Error {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  Error(ErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  // An error of the cause's kind whose text is `prefix + ": " + cause.message()`, keeping
  // `cause` reachable.
  static Error Wrap(std::string_view prefix, Error cause) {
    std::string text(prefix);
    text += ": ";
    text += cause.message();
    Error e(cause.kind(), std::move(text));
    e.cause_ = std::make_shared<const Error>(std::move(cause));
    return e;
  }

  ErrorKind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  const Error* cause() const { return cause_.get(); }

  friend bool operator==(const Error& a, const Error& b) {
    return a.kind_ == b.kind_ && a.message_ == b.message_;
  }

 private:
  ErrorKind kind_ = ErrorKind::kOther;
  std::string message_;
  std::shared_ptr<const Error> cause_;
};

// The outcome of an operation without a value: success, or the error that ended it.
class [[nodiscard]] Status {
 public:
  Status() = default;                                    // success
  Status(Error error) : error_(std::move(error)) {}      // NOLINT: implicit, `return Error(...)`

  bool ok() const { return !error_.has_value(); }
  // Only on failure.
  const Error& error() const {
    assert(!ok() && "Status::error() on success");
    return *error_;
  }

 private:
  std::optional<Error> error_;
};

inline Status OkStatus() { return Status(); }

// A value of type T, or the error that prevented it.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }

  // Only on success.
  T& value() & {
    assert(ok() && "Result::value() on an error");
    return std::get<0>(v_);
  }
  const T& value() const& {
    assert(ok() && "Result::value() on an error");
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(ok() && "Result::value() on an error");
    return std::get<0>(std::move(v_));
  }
  // Only on failure.
  const Error& error() const {
    assert(!ok() && "Result::error() on success");
    return std::get<1>(v_);
  }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace quorvane

#endif  // QUORVANE_BASE_ERROR_H_
