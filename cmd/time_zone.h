// Whether the time zone the environment names is safe for the C library to read.
//
// Local time (the failure line's clock) and even UTC (OpenSSL's certificate time check calls
// gmtime) make the C library load the zone `TZ` names, with a blocking open and whole reads: a
// `TZ` naming a FIFO or a terminal would wait for ever before any deadline can fire, and a huge
// file would be read whole.
#ifndef QUORVANE_CMD_TIME_ZONE_H_
#define QUORVANE_CMD_TIME_ZONE_H_

#include <cstdint>

#include "base/system.h"

namespace quorvane::cmd {

// The largest zone file read: real ones are a few KiB, and the format's own bounds keep one
// well under this.
constexpr uint64_t kMaxTimeZoneFileBytes = uint64_t{256} << 10;

// True when `TZ` names a file the C library would open that is no regular file (a FIFO, a
// device, a directory) or is larger than `kMaxTimeZoneFileBytes`. The file is found as the C
// library finds it: a leading ":" is dropped, and a name that is not absolute is looked up under
// `TZDIR`, else /usr/share/zoneinfo. A zone name, a rule such as "CST-8" (no such file) and an
// unset or empty `TZ` are safe.
bool TimeZoneUnsafe(const System& system);

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_TIME_ZONE_H_
