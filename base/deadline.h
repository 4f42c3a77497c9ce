// One time limit for a whole run, handed to every step that may take long.
//
// A step that loops over outside data (decoding a reply, making its text safe, filling a table)
// asks a `Pace` after each piece of work; the pace asks the clock only once per `kPaceStride`
// units, so checking costs nothing measurable and no stretch between two checks is long.
#ifndef QUORVANE_BASE_DEADLINE_H_
#define QUORVANE_BASE_DEADLINE_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/error.h"

namespace quorvane {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  // No limit: never passes.
  Deadline() = default;
  // `limit` from `start`. `what` names the work in the error text ("fetching the board").
  Deadline(Clock::time_point start, std::chrono::milliseconds limit, std::string_view what)
      : set_(true), start_(start), limit_(limit), what_(what) {}
  // `limit` from now.
  static Deadline After(std::chrono::milliseconds limit, std::string_view what) {
    return {Clock::now(), limit, what};
  }

  bool set() const { return set_; }
  Clock::time_point start() const { return start_; }
  std::chrono::milliseconds limit() const { return limit_; }
  Clock::time_point at() const { return start_ + limit_; }

  // How long the work has run so far.
  std::chrono::milliseconds Ran() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
  }
  // Asks the clock.
  bool Passed() const { return set_ && Clock::now() >= at(); }
  // OK while there is time; once it has passed, a kDeadlineExceeded error: "timed out: <what> ran
  // <N> milliseconds, past the limit of <limit> milliseconds".
  Status Check() const;
  // That error, whether or not the time has passed.
  Error Late() const;

 private:
  bool set_ = false;
  Clock::time_point start_{};
  std::chrono::milliseconds limit_{0};
  std::string what_;
};

// How much work (bytes read or written) may pass between two looks at the clock: a few
// milliseconds of the slowest step even in a sanitizer build under an emulator.
inline constexpr size_t kPaceStride = size_t{64} << 10;

// Counts work against a deadline and looks at the clock once per `stride` units of it. Once the
// deadline has passed, it stays passed.
class Pace {
 public:
  explicit Pace(const Deadline* deadline, size_t stride = kPaceStride)
      : deadline_(deadline != nullptr && deadline->set() ? deadline : nullptr), stride_(stride) {}

  // Counts `units` of work done; true once the deadline has passed.
  bool Spend(size_t units) {
    if (deadline_ == nullptr || late_) return late_;
    due_ += units;
    if (due_ < stride_) return false;
    due_ = 0;
    late_ = deadline_->Passed();
    return late_;
  }
  bool late() const { return late_; }
  const Deadline* deadline() const { return deadline_; }

 private:
  const Deadline* deadline_;
  size_t stride_;
  size_t due_ = 0;
  bool late_ = false;
};

}  // namespace quorvane

#endif  // QUORVANE_BASE_DEADLINE_H_
