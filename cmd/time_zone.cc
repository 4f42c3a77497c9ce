#include "cmd/time_zone.h"

#include <optional>
#include <string>

namespace quorvane::cmd {

bool TimeZoneUnsafe(const System& system) {
  std::string name = system.Getenv("TZ");
  if (!name.empty() && name.front() == ':') name.erase(0, 1);
  // Unset is the system's own zone; empty is UTC: neither opens a file the user names.
  if (name.empty()) return false;
  std::string path;
  if (name.front() == '/') {
    path = std::move(name);
  } else {
    const std::string dir = system.Getenv("TZDIR");
    path = (dir.empty() ? std::string("/usr/share/zoneinfo") : dir) + "/" + name;
  }
  // A name that reaches nothing is no file to open: the C library reads it as a rule.
  if (!system.Exists(path)) return false;
  const std::optional<uint64_t> size = system.RegularFileSize(path);
  return !size || *size > kMaxTimeZoneFileBytes;
}

}  // namespace quorvane::cmd
