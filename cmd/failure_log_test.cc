#include "cmd/failure_log.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(FetchFailureRecord(c.when, c.error), c.want);
  }
}

}  // namespace
}  // namespace quorvane::cmd
