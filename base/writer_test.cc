#include "base/writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace quorvane {
namespace {

// Everything `fd` delivers until its end.
std::string Drain(int fd) {
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  return got;
}

// 1 MiB that is not all the same byte, so a lost or doubled piece shows.
std::string Pattern() {
  std::string data(1 << 20, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
  return data;
}

TEST(WriterTest, FdWriterWritesEverythingAndReportsFailure) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // More than a pipe holds at once would block; 32 KiB fits the default 64 KiB pipe buffer.
  const std::string data(32 * 1024, 'x');
  FdWriter w(fds[1]);
  EXPECT_TRUE(w.Write(data).ok());
  close(fds[1]);
  EXPECT_EQ(Drain(fds[0]), data);
  close(fds[0]);

  FdWriter closed(-1);
  Status s = closed.Write("x");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "write failed: Bad file descriptor");
}

// Everything the pipe holds now, without waiting.
std::string Available(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  std::string got = Drain(fd);
  fcntl(fd, F_SETFL, flags);
  return got;
}

// After the first write, lines are held until the buffer fills or Flush; a piece larger than
// the buffer goes straight after what is held; the destructor writes what is left. Nothing is
// lost, doubled or reordered.
TEST(WriterTest, FdWriterHoldsLinesUntilFlush) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(fcntl(fds[1], F_SETPIPE_SZ, 1 << 20), 1 << 20);  // holds every piece below
  const std::string big = Pattern().substr(0, FdWriter::kBufferSize + 1);
  {
    FdWriter w(fds[1]);
    ASSERT_TRUE(w.Write("top\n").ok());
    ASSERT_TRUE(w.Write("row 1\n").ok());
    ASSERT_TRUE(w.Write("row 2\n").ok());
    EXPECT_EQ(Available(fds[0]), "top\n");
    ASSERT_TRUE(w.Flush().ok());
    EXPECT_EQ(Available(fds[0]), "row 1\nrow 2\n");
    ASSERT_TRUE(w.Write("row 3\n").ok());
    ASSERT_TRUE(w.Write(big).ok());
    EXPECT_EQ(Available(fds[0]), "row 3\n" + big);
    std::string full;
    for (size_t i = 0; full.size() + 10 <= FdWriter::kBufferSize; ++i) {
      const std::string line = "line " + std::to_string(i % 1000) + "\n";
      full += line;
      ASSERT_TRUE(w.Write(line).ok());
    }
    EXPECT_EQ(Available(fds[0]), "");
    ASSERT_TRUE(w.Write("0123456789\n").ok());  // does not fit: what is held goes first
    EXPECT_EQ(Available(fds[0]), full);
    ASSERT_TRUE(w.Write("last\n").ok());
  }
  close(fds[1]);
  EXPECT_EQ(Drain(fds[0]), "0123456789\nlast\n");
  close(fds[0]);
}

// A descriptor that stops taking data fails the flush of what was held, and every write and
// flush after it, with the system's cause; none of them reports success.
TEST(WriterTest, FdWriterReportsAFailedFlush) {
  const auto old_handler = std::signal(SIGPIPE, SIG_IGN);  // else the refusal ends the process
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FdWriter w(fds[1]);
  ASSERT_TRUE(w.Write("top\n").ok());
  close(fds[0]);
  EXPECT_TRUE(w.Write("held\n").ok());
  const std::string broken = std::string("write failed: ") + std::strerror(EPIPE);
  for (const Status& s : {w.Flush(), w.Write("more\n"), w.Flush()}) {
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message(), broken);
  }
  close(fds[1]);
  std::signal(SIGPIPE, old_handler);
}

// A file may take only part of a write (here: the file size limit leaves room for 100 bytes).
// The rest is written again, and the refusal that follows is the failure reported.
TEST(WriterTest, ShortWriteGoesOn) {
  std::string name = (std::filesystem::temp_directory_path() / "writer-XXXXXX").string();
  const int fd = mkstemp(name.data());
  ASSERT_GE(fd, 0);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);  // else the refusal ends the process
  rlimit limit = old;
  limit.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const Status written = WriteFully(fd, std::string(1000, 'x'));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  std::signal(SIGXFSZ, old_handler);
  close(fd);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().message(), std::strerror(EFBIG));
  EXPECT_EQ(std::filesystem::file_size(name), 100u);
  std::filesystem::remove(name);
}

std::atomic<int> interruptions{0};
void CountInterruption(int) { interruptions.fetch_add(1); }

// A signal that arrives while write(2) waits on a full pipe interrupts it: with nothing written
// the call fails with EINTR, with part written it returns short. Both go on, and the reader
// gets every byte once.
TEST(WriterTest, InterruptedWriteGoesOn) {
  struct sigaction action {};
  action.sa_handler = CountInterruption;  // no SA_RESTART: the call is interrupted
  struct sigaction old {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string data = Pattern();
  std::atomic<bool> done{false};
  Status written = OkStatus();
  std::thread writer([&] {
    written = WriteFully(fds[1], data);
    done = true;
  });
  std::string got;
  char buf[4096];
  while (got.size() < data.size()) {
    if (!done) pthread_kill(writer.native_handle(), SIGUSR1);
    const ssize_t n = read(fds[0], buf, sizeof buf);
    ASSERT_GT(n, 0);
    got.append(buf, static_cast<size_t>(n));
  }
  writer.join();
  sigaction(SIGUSR1, &old, nullptr);
  close(fds[0]);
  close(fds[1]);
  EXPECT_TRUE(written.ok());
  EXPECT_EQ(got, data);
  EXPECT_GT(interruptions.load(), 0);
}

// A terminal whose other side is gone refuses every write with EIO.
TEST(WriterTest, InputOutputErrorIsReported) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  close(master);
  const Status written = WriteFully(terminal, "line\n");
  close(terminal);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().message(), std::strerror(EIO));
}

// Standard output may be a non-blocking pipe whose reader is slow: a full pipe (EAGAIN) is
// waited for until it takes more, and nothing is lost.
TEST(WriterTest, FullNonBlockingPipeIsWaitedFor) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK), 0);
  // Filled first, so that the first write of WriteFully meets a full pipe.
  std::string head;
  while (true) {
    const ssize_t n = write(fds[1], "0123456789abcdef", 16);
    if (n < 0) break;
    head.append("0123456789abcdef", static_cast<size_t>(n));
  }
  ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
  std::string got;
  std::thread reader([&] { got = Drain(fds[0]); });
  const std::string data = Pattern();
  const Status written = WriteFully(fds[1], data);
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_TRUE(written.ok());
  EXPECT_EQ(got, head + data);
}

}  // namespace
}  // namespace quorvane
