#include "base/internal/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

// Every byte value at every place of texts of every length up to three words, on backgrounds at
// both ends of printable ASCII: the word scans, the overlapping last word and the short loads
// answer as a byte-by-byte look does.
TEST(ByteScanTest, AgreesWithLookingAtEachByte) {
  EXPECT_TRUE(IsPrintableAscii(""));
  EXPECT_FALSE(HasControlByte(""));
  EXPECT_FALSE(HasControlByte("澳大利亚元 \x7f\xff"));
  const auto printable = [](const std::string& s) {
    for (unsigned char c : s) {
      if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
  };
  const auto control = [](const std::string& s) {
    for (unsigned char c : s) {
      if (c < 0x20) return true;
    }
    return false;
  };
  for (char background : {' ', '~'}) {
    for (size_t n = 1; n <= 24; ++n) {
      for (size_t pos = 0; pos < n; ++pos) {
        for (int c = 0; c < 256; ++c) {
          std::string s(n, background);
          s[pos] = static_cast<char>(c);
          ASSERT_EQ(IsPrintableAscii(s), printable(s)) << n << " " << pos << " " << c;
          ASSERT_EQ(HasControlByte(s), control(s)) << n << " " << pos << " " << c;
        }
      }
    }
  }
}

// Two spaces at every pair of places in texts of every length up to three words: a pair found
// wherever it lies, across the words' seams too, and no pair made of spaces apart.
TEST(HasDoubleSpaceTest, FindsNeighbouringSpacesOnly) {
  for (char background : {'a', '\xa0', '\x00'}) {
    for (size_t n = 0; n <= 24; ++n) {
      for (size_t a = 0; a < n; ++a) {
        for (size_t b = a; b < n; ++b) {
          std::string s(n, background);
          s[a] = ' ';
          s[b] = ' ';
          EXPECT_EQ(HasDoubleSpace(s), b == a + 1) << n << " " << a << " " << b;
        }
      }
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
