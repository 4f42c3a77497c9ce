#include "cmd/failure_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace quorvane::cmd {
namespace {

std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(FetchFailureRecordTest, FramesTheErrorTextUnchanged) {
  struct Case {
    std::tm when;
    std::string_view error;
    std::string_view want;
  };
  const Case cases[] = {
      {At(2025, 11, 4, 9, 5, 7), "boom", "2025/11/04 09:05:07 获取工商银行牌价错误：boom\r\n"},
      {At(2026, 1, 1, 0, 0, 0), "",  //
       "2026/01/01 00:00:00 获取工商银行牌价错误：\r\n"},
      {At(999, 12, 31, 23, 59, 59), "x",  //
       "0999/12/31 23:59:59 获取工商银行牌价错误：x\r\n"},
      // A body with line breaks spans several lines; only the end is fixed.
      {At(2025, 11, 4, 10, 30, 0), "resp code is 1, body is {\n\"code\":1}\n",
       "2025/11/04 10:30:00 获取工商银行牌价错误：resp code is 1, body is {\n\"code\":1}\n\r\n"},
      // Text from the service is shown, never obeyed: controls other than TAB and LF, and bytes
      // that are not UTF-8, become U+FFFD; the record keeps its own CR LF.
      {At(2025, 11, 4, 10, 30, 0), "%v %s\r",
       "2025/11/04 10:30:00 获取工商银行牌价错误：%v %s\uFFFD\r\n"},
      {At(2025, 11, 4, 10, 30, 0), "Post \"https://h/\x1b]0;PWNED\a\x1b[2J\": x",
       "2025/11/04 10:30:00 获取工商银行牌价错误："
       "Post \"https://h/\uFFFD]0;PWNED\uFFFD\uFFFD[2J\": x\r\n"},
      {At(2025, 11, 4, 10, 30, 0), "resp code is 1, body is \x7f\xC2\x9B\x9B\t\xFF",
       "2025/11/04 10:30:00 获取工商银行牌价错误：resp code is 1, body is "
       "\uFFFD\uFFFD\uFFFD\t\uFFFD\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FetchFailureRecord(c.when, c.error, 16384), c.want);
  }
}

TEST(FetchFailureRecordTest, ALongTextIsCutToTheBoundAsShown) {
  const std::tm when = At(2025, 11, 4, 10, 30, 0);
  const std::string mark = "… (100000 bytes)";
  struct Case {
    std::string error;
    std::string shown_head;  // what the cut text starts with, as shown
  };
  const Case cases[] = {
      {std::string(100000, 'a'), "aaaa"},
      // Each byte that is no UTF-8 shows as three: the bound holds on what is written.
      {std::string(100000, '\x80'), "\uFFFD\uFFFD"},
  };
  for (const size_t max_bytes : {size_t{200}, size_t{16384}}) {
    for (const Case& c : cases) {
      const std::string record = FetchFailureRecord(when, c.error, max_bytes);
      EXPECT_LE(record.size(), max_bytes);
      EXPECT_GT(record.size(), max_bytes - 4);
      EXPECT_TRUE(record.starts_with("2025/11/04 10:30:00 获取工商银行牌价错误：" + c.shown_head));
      EXPECT_TRUE(record.ends_with(mark + "\r\n")) << record.substr(record.size() - 40);
    }
  }
}

// The clock's seconds reach the header through the local time; past 2038 they overflow a 32-bit
// time_t, which is what a 32-bit build gets unless it asks for a wide one.
TEST(LocalTimeTest, DatesAfter2038) {
  setenv("TZ", "UTC0", 1);
  tzset();
  struct Case {
    std::time_t when;
    std::string_view want;
  };
  const Case cases[] = {
      {std::time_t{2147483647}, "2038/01/19 03:14:07 "},  // the last second of a 32-bit clock
      {std::time_t{2147483648}, "2038/01/19 03:14:08 "},
      {std::time_t{4102444799}, "2099/12/31 23:59:59 "},
      {std::time_t{4294967296}, "2106/02/07 06:28:16 "},  // past an unsigned 32-bit clock too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogHeader(LocalTime(c.when)), c.want) << c.when;
  }
}

}  // namespace
}  // namespace quorvane::cmd
