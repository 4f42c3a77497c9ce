/*
 * Picks a column count from the COLUMNS variable or, failing that, from the terminal on a
 * descriptor.
 */
#include "base/terminal_width.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace quorvane {

namespace {

// COLUMNS as a width: digits only, from 1 to the bound; anything else is no width.
std::optional<int> ParseColumns(const std::string& value) {
  // Six characters are enough for the bound, 100000, and keep the value within int.
  if (value.empty() || value.size() > 6) return std::nullopt;
  int n = 0;
  const char* end = value.data() + value.size();
  const auto res = std::from_chars(value.data(), end, n);
  // Parsing stops at the first non-digit: "90x" yields 90 but leaves `ptr` short of `end`.
  if (res.ec != std::errc() || res.ptr != end || value.front() < '0' || value.front() > '9') {
    return std::nullopt;
  }
  if (n < 1 || n > kMaxTerminalColumns) return std::nullopt;
  return n;
}

}  // namespace

std::optional<int> TerminalWidth(const System& system, int fd) {
  if (std::optional<int> n = ParseColumns(system.Getenv("COLUMNS"))) return n;
  const std::optional<int> columns = system.TerminalColumns(fd);
  // A terminal wider than the bound is clamped, whereas such a COLUMNS is ignored.
  if (columns && *columns >= 1) return std::min(*columns, kMaxTerminalColumns);
  return std::nullopt;
}

}  // namespace quorvane
