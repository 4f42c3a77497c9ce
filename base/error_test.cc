#include "base/error.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quorvane {
namespace {

TEST(ErrorTest, AWrappedErrorKeepsItsCausesKind) {
  const Error cause(ErrorKind::kDeadlineExceeded, "timed out");
  const Error wrapped = Error::Wrap("Post \"https://x/\"", cause);
  EXPECT_EQ(wrapped.kind(), ErrorKind::kDeadlineExceeded);
  EXPECT_EQ(wrapped.message(), "Post \"https://x/\": timed out");
  ASSERT_NE(wrapped.cause(), nullptr);
  EXPECT_EQ(*wrapped.cause(), cause);
  EXPECT_EQ(Error("no kind").kind(), ErrorKind::kOther);
  // The same words of another kind are another error.
  EXPECT_FALSE(Error(ErrorKind::kSend, "x") == Error(ErrorKind::kBody, "x"));
}

// Asking for what is not there is the caller's fault: it says so on standard error and aborts,
// in a release build too, and no exception leaves the call.
TEST(ErrorDeathTest, AskingForWhatIsNotThereAborts) {
  const Status ok;
  const Result<int> value(1);
  Result<std::string> failed(Error(ErrorKind::kDecode, "bad reply"));
  EXPECT_DEATH((void)ok.error(), "quorvane: Status::error\\(\\) on success\n");
  EXPECT_DEATH((void)value.error(), "quorvane: Result::error\\(\\) on success\n");
  EXPECT_DEATH((void)failed.value(), "quorvane: Result::value\\(\\) on an error: bad reply\n");
  EXPECT_DEATH((void)failed->size(), "on an error: bad reply");
  EXPECT_DEATH((void)std::move(failed).value(), "on an error: bad reply");
}

// An operation that goes on after a failure reports the first one.
TEST(ErrorTest, UpdateKeepsTheFirstFailure) {
  Status kept;
  kept.Update(OkStatus());
  EXPECT_TRUE(kept.ok());
  kept.Update(Error(ErrorKind::kWrite, "disk full"));
  const Status later(Error(ErrorKind::kMemory, "out of memory"));
  kept.Update(later);
  kept.Update(OkStatus());
  ASSERT_FALSE(kept.ok());
  EXPECT_EQ(kept.error(), Error(ErrorKind::kWrite, "disk full"));
}

}  // namespace
}  // namespace quorvane
