// Error values shared by every library of the project.
//
// Operations that can fail return `Result<T>` (a value or an error) or `Status` (success or an
// error). Both answer `ok()` the same way and must be looked at: dropping one is a compile
// warning, so a failure cannot vanish by accident. Errors never travel as exceptions across a
// library boundary. Asking a success for its error, or a failure for its value, is a fault of
// the caller: it is reported on standard error and the process aborts, in every build.
#ifndef QUORVANE_BASE_ERROR_H_
#define QUORVANE_BASE_ERROR_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quorvane {

// What went wrong, for code that must tell failures apart; the text is for people only.
enum class ErrorKind {
  kOther,  // none of the kinds below
  // Any layer, the table engine included.
  kInvalidArgument,     // a setting or an argument the operation cannot honour, whatever the state
  kFailedPrecondition,  // a call that does not fit the object's state (Start on a batch table)
  kResourceExhausted,   // a size bound would be passed (a table, a reply, the redirects)
  kDeadlineExceeded,    // a time limit ran out
  kWrite,               // output could not be written
  kMemory,              // memory ran out
  // The HTTPS client's own.
  kSend,     // a request could not be sent, or its reply's headers not received
  kBody,     // the final reply's body could not be received or its coding undone
  kDecode,   // a reply is not the document that was expected
  kService,  // the service answered, and its answer is a failure
};

namespace internal {
// Writes "quorvane: <what>" and the error's text, if any, to standard error and aborts. Called
// when a caller asks for what is not there; an exception would cross the library boundary.
[[noreturn]] void DieOfMisuse(const char* what, const std::string* message) noexcept;
}  // namespace internal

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
  // Only on failure; on success the process aborts.
  const Error& error() const {
    if (ok()) internal::DieOfMisuse("Status::error() on success", nullptr);
    return *error_;
  }

  // Keeps the first failure: takes `next` only while this is a success. An operation of many
  // steps that goes on after one fails reports the one that failed first.
  void Update(const Status& next) {
    if (ok()) error_ = next.error_;
  }
  void Update(Status&& next) {
    if (ok()) error_ = std::move(next.error_);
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

  // Only on success; on an error the process aborts, showing the error.
  T& value() & { return *ValueOrDie(); }
  const T& value() const& { return *ValueOrDie(); }
  T&& value() && { return std::move(*ValueOrDie()); }
  // Only on failure; on success the process aborts.
  const Error& error() const {
    const Error* e = std::get_if<1>(&v_);
    if (e == nullptr) internal::DieOfMisuse("Result::error() on success", nullptr);
    return *e;
  }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  // std::get would throw std::bad_variant_access out of the library.
  T* ValueOrDie() {
    T* v = std::get_if<0>(&v_);
    if (v == nullptr) {
      internal::DieOfMisuse("Result::value() on an error", &std::get_if<1>(&v_)->message());
    }
    return v;
  }
  const T* ValueOrDie() const {
    const T* v = std::get_if<0>(&v_);
    if (v == nullptr) {
      internal::DieOfMisuse("Result::value() on an error", &std::get_if<1>(&v_)->message());
    }
    return v;
  }

  std::variant<T, Error> v_;
};

}  // namespace quorvane

#endif  // QUORVANE_BASE_ERROR_H_
