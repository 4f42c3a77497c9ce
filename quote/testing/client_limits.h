// Test helper: the client's limits for unit tests. The time limit is short, so a test that
// reaches it waits a fraction of a second instead of the program's 5; the size limits are small,
// so a test reaches them with little traffic.
#ifndef QUORVANE_QUOTE_TESTING_CLIENT_LIMITS_H_
#define QUORVANE_QUOTE_TESTING_CLIENT_LIMITS_H_

#include <chrono>

#include "quote/client.h"

namespace quorvane::quote::testing {

inline ClientLimits TestClientLimits() {
  ClientLimits limits;
  limits.time = std::chrono::milliseconds(800);
  limits.body_bytes = size_t{128} << 10;
  limits.header_bytes = size_t{16} << 10;
  return limits;
}

}  // namespace quorvane::quote::testing

#endif  // QUORVANE_QUOTE_TESTING_CLIENT_LIMITS_H_
