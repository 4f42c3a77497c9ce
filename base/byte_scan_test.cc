#include "base/internal/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

TEST(IsPrintableAsciiTest, RejectsAnythingOutsidePrintableAscii) {
  EXPECT_TRUE(IsPrintableAscii(""));
  EXPECT_TRUE(IsPrintableAscii("2025-11-04 10:30:00 ~ !"));
  for (size_t pos = 0; pos < 20; ++pos) {
    for (char c : {'\x1f', '\x7f', '\x80', '\xff', '\0', '\t'}) {
      std::string s(20, '~');
      s[pos] = c;
      EXPECT_FALSE(IsPrintableAscii(s)) << pos << " " << int(c);
    }
  }
}

TEST(HasControlByteTest, FindsControlsAnywhere) {
  EXPECT_FALSE(HasControlByte(""));
  EXPECT_FALSE(HasControlByte("2025-11-04 10:30:00"));
  EXPECT_FALSE(HasControlByte("澳大利亚元 \x7f\xff"));
  for (size_t pos = 0; pos < 20; ++pos) {
    for (char c : {'\t', '\n', '\x01', '\x1f', '\0'}) {
      std::string s(20, 'a');
      s[pos] = c;
      EXPECT_TRUE(HasControlByte(s)) << pos << " " << int(c);
    }
  }
}

}  // namespace
}  // namespace quorvane
