#include "base/internal/copy_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::internal {
namespace {

// Every length across the word boundaries of the in-place copies, at an odd offset: each byte
// lands where it belongs and nothing around the range is touched.
TEST(CopyBytesTest, CopiesAndFillsExactlyTheRange) {
  std::string source;
  for (int i = 0; i < 80; ++i) source.push_back(static_cast<char>('A' + i % 50));
  for (size_t n = 0; n <= 70; ++n) {
    std::string to(n + 6, '.');
    CopyBytes(to.data() + 3, source.data() + 1, n);
    EXPECT_EQ(to, "..." + source.substr(1, n) + "...") << n;

    std::string filled(n + 6, '.');
    FillBytes(filled.data() + 3, '=', n);
    EXPECT_EQ(filled, "..." + std::string(n, '=') + "...") << n;
  }
}

}  // namespace
}  // namespace quorvane::internal
