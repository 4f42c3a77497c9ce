/*
 * Turns a limit that has run out into an error naming the work, its elapsed time and the limit.
 */
#include "base/deadline.h"

namespace quorvane {

Status Deadline::Check() const {
  if (!Passed()) return OkStatus();
  // Late() reads the clock again, after Passed() did.
  return Late();
}

Error Deadline::Late() const {
  return Error(ErrorKind::kDeadlineExceeded, "timed out: " + what_ + " ran " +
                                                 std::to_string(Ran().count()) +
                                                 " milliseconds, past the limit of " +
                                                 std::to_string(limit_.count()) + " milliseconds");
}

}  // namespace quorvane
