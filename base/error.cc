// The one way out for a caller that asked an error value for what it does not hold.
#include "base/error.h"

#include <cstdio>
#include <cstdlib>

namespace quorvane::internal {

void DieOfMisuse(const char* what, const std::string* message) noexcept {
  std::fputs("quorvane: ", stderr);
  std::fputs(what, stderr);
  if (message != nullptr) {
    std::fputs(": ", stderr);
    std::fwrite(message->data(), 1, message->size(), stderr);
  }
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace quorvane::internal
