#include "cmd/time_zone.h"

#include <gtest/gtest.h>

#include <string>

#include "base/testing/fake_system.h"

namespace quorvane::cmd {
namespace {

TEST(TimeZoneTest, OnlyFilesTheLibraryCouldHangOnOrReadLongAreUnsafe) {
  struct Case {
    const char* tz;
    const char* tzdir;
    bool unsafe;
  };
  FakeSystem system;
  system.files["/usr/share/zoneinfo/Asia/Shanghai"] = std::string(561, 'z');
  system.files["/zones/big"] = std::string(kMaxTimeZoneFileBytes + 1, 'z');
  system.files["/zones/largest"] = std::string(kMaxTimeZoneFileBytes, 'z');
  system.others = {"/tmp/fifo", "/dev/tty", "/usr/share/zoneinfo/Asia", "/mine/fifo"};
  const Case cases[] = {
      {"", "", false},  // unset or empty: the system's zone, or UTC
      {":", "", false},
      {"Asia/Shanghai", "", false},
      {":Asia/Shanghai", "", false},
      {"/usr/share/zoneinfo/Asia/Shanghai", "", false},
      {"CST-8", "", false},  // a rule: no such file
      {"<+08>-8", "", false},
      {"/zones/largest", "", false},
      {"/tmp/fifo", "", true},
      {":/tmp/fifo", "", true},
      {"/dev/tty", "", true},
      {"Asia", "", true},  // a directory
      {"/zones/big", "", true},
      {"big", "/zones", true},  // looked up under TZDIR
      {"fifo", "/mine", true},
      {"Asia/Shanghai", "/mine", false},  // not under TZDIR: no file, a rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " in " + c.tzdir);
    system.env["TZ"] = c.tz;
    system.env["TZDIR"] = c.tzdir;
    EXPECT_EQ(TimeZoneUnsafe(system), c.unsafe);
  }
}

}  // namespace
}  // namespace quorvane::cmd
