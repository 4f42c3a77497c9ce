#include "cmd/run_limits.h"

#include <chrono>

// A test build names a shorter time limit here, so that its tests of the limit wait less than
// the program's 5 seconds; the program itself keeps the default.
#ifndef QUORVANE_RUN_TIME_LIMIT_MS
#define QUORVANE_RUN_TIME_LIMIT_MS 0
#endif

namespace quorvane::cmd {

quote::ClientLimits RunLimits() {
  quote::ClientLimits limits;
  if (QUORVANE_RUN_TIME_LIMIT_MS > 0) {
    limits.time = std::chrono::milliseconds(QUORVANE_RUN_TIME_LIMIT_MS);
  }
  return limits;
}

}  // namespace quorvane::cmd
