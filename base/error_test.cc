#include "base/error.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

TEST(ErrorTest, AWrappedErrorKeepsItsCausesKind) {
  const Error cause(ErrorKind::kTimeout, "timed out");
  const Error wrapped = Error::Wrap("Post \"https://x/\"", cause);
  EXPECT_EQ(wrapped.kind(), ErrorKind::kTimeout);
  EXPECT_EQ(wrapped.message(), "Post \"https://x/\": timed out");
  ASSERT_NE(wrapped.cause(), nullptr);
  EXPECT_EQ(*wrapped.cause(), cause);
  EXPECT_EQ(Error("no kind").kind(), ErrorKind::kOther);
  // The same words of another kind are another error.
  EXPECT_FALSE(Error(ErrorKind::kSend, "x") == Error(ErrorKind::kBody, "x"));
}

#ifndef NDEBUG
TEST(ErrorDeathTest, AskingForWhatIsNotThereStopsADebugBuild) {
  const Status ok;
  const Result<int> value(1);
  const Result<int> failed(Error(ErrorKind::kDecode, "bad"));
  EXPECT_DEATH((void)ok.error(), "error\\(\\) on success");
  EXPECT_DEATH((void)value.error(), "error\\(\\) on success");
  EXPECT_DEATH((void)failed.value(), "value\\(\\) on an error");
}
#endif

}  // namespace
}  // namespace quorvane
