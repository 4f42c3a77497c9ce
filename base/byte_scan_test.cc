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

// Word scans shift toward the later byte; that holds only if the first byte is the lowest.
TEST(LoadLittleEndian64Test, PutsTheFirstByteLowest) {
  const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
  EXPECT_EQ(internal::LoadLittleEndian64(bytes), 0x8807060504030201ULL);
}

}  // namespace
}  // namespace quorvane
