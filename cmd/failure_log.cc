#include "cmd/failure_log.h"

#include <unistd.h>

#include <cstdio>

#include "base/excerpt.h"
#include "base/terminal_safe.h"
#include "base/writer.h"

namespace quorvane::cmd {

// A 32-bit time_t ends in January 2038; 32-bit builds define _TIME_BITS=64 to get a wide one.
static_assert(sizeof(std::time_t) >= 8, "the failure line's date needs a 64-bit time_t");

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

std::string LogHeader(const std::tm& local) {
  char text[64];
  const int size =
      std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d ", local.tm_year + 1900,
                    local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return std::string(text, size > 0 ? static_cast<size_t>(size) : 0);
}

std::string FetchFailureRecord(const std::tm& local, std::string_view error_text,
                               size_t max_bytes) {
  constexpr std::string_view kEnd = "\r\n";
  std::string record = LogHeader(local);
  record += "获取工商银行牌价错误：";
  // The text carries what the service sent (a body, a redirect URL): shown, never obeyed. A
  // caller that reads standard error only after standard output would wait for ever on a line
  // that fills the pipe, so the line is bounded whatever its cause.
  const size_t used = record.size() + kEnd.size();
  record += TerminalSafe(Excerpt(error_text, max_bytes > used ? max_bytes - used : 0));
  record += kEnd;
  return record;
}

void LogFetchFailure(std::string_view error_text, size_t max_bytes) {
  // The failure line is itself the report: a failure to write it has nowhere to go.
  (void)WriteFully(STDERR_FILENO,
                   FetchFailureRecord(LocalTime(std::time(nullptr)), error_text, max_bytes));
}

}  // namespace quorvane::cmd
