#include "base/writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace quorvane {
namespace {

TEST(WriterTest, FdWriterWritesEverythingAndReportsFailure) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // More than a pipe holds at once would block; 32 KiB fits the default 64 KiB pipe buffer.
  const std::string data(32 * 1024, 'x');
  FdWriter w(fds[1]);
  EXPECT_TRUE(w.Write(data).ok());
  close(fds[1]);
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, n);
  close(fds[0]);
  EXPECT_EQ(got, data);

  FdWriter closed(-1);
  Status s = closed.Write("x");
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().message().find("write failed"), std::string::npos);
}

}  // namespace
}  // namespace quorvane
