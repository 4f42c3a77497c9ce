// The one log record written when the quotation board cannot be fetched.
#ifndef QUORVANE_CMD_FAILURE_LOG_H_
#define QUORVANE_CMD_FAILURE_LOG_H_

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace quorvane::cmd {

// The broken-down local time of `when`.
std::tm LocalTime(std::time_t when);

// "YYYY/MM/DD hh:mm:ss " from a broken-down local time.
std::string LogHeader(const std::tm& local);

// The complete record: header, then the fetch failure message carrying `error_text` with its
// line breaks, but with controls and bytes that are not UTF-8 shown as U+FFFD (`TerminalSafe`).
// It always ends in CR LF, appended whatever the message ends in. It takes at most `max_bytes`
// bytes: a longer text is cut to fit (`Excerpt`).
std::string FetchFailureRecord(const std::tm& local, std::string_view error_text,
                               size_t max_bytes);

// Writes the record for `error_text`, stamped with the current local time, to standard error in
// one write.
void LogFetchFailure(std::string_view error_text, size_t max_bytes);

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_FAILURE_LOG_H_
