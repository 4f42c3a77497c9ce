// The descriptor writer: write(2) until everything is taken or the descriptor refuses.
#include "base/writer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quorvane {

namespace {

Status SystemError(int error) { return Error(ErrorKind::kWrite, std::strerror(error)); }

// Waits until `fd` takes more bytes; writing the output is never timed (a pager may read slowly).
Status AwaitWritable(int fd) {
  pollfd entry{fd, POLLOUT, 0};
  while (poll(&entry, 1, -1) < 0) {
    if (errno != EINTR) return SystemError(errno);
  }
  return OkStatus();
}

}  // namespace

FdWriter::~FdWriter() { (void)Flush(); }  // a failure here has no one left to tell

Status FdWriter::Write(std::string_view data) {
  if (!failure_.ok()) return failure_;
  if (!wrote_) return WriteOut(data);
  if (held_.size() + data.size() > kBufferSize) {
    if (Status s = Flush(); !s.ok()) return s;
    if (data.size() >= kBufferSize) return WriteOut(data);
  }
  if (held_.capacity() < kBufferSize) held_.reserve(kBufferSize);
  held_.append(data);
  return OkStatus();
}

Status FdWriter::Flush() {
  if (!failure_.ok() || held_.empty()) return failure_;
  Status s = WriteOut(held_);
  held_.clear();
  return s;
}

Status FdWriter::WriteOut(std::string_view data) {
  wrote_ = true;
  if (Status written = WriteFully(fd_, data); !written.ok()) {
    failure_.Update(Error::Wrap("write failed", written.error()));
  }
  return failure_;
}

Status WriteFully(int fd, std::string_view data) {
  // write(2) may take less than asked, or be interrupted before writing anything.
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (Status ready = AwaitWritable(fd); !ready.ok()) return ready;
        continue;
      }
      return SystemError(errno);
    }
    // Nothing taken for a non-empty buffer: trying again would spin forever.
    if (n == 0) return SystemError(EIO);
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return OkStatus();
}

}  // namespace quorvane
