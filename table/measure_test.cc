/*
 * Plants each of five control bytes at every position of a 20-byte string, so the eight-byte loop
 * (0 to 15) and the bytewise tail (16 to 19) must both find it.
 */
#include "table/measure.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::table {
namespace {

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
}  // namespace quorvane::table
