// The descriptor writer: write(2) until everything is taken or the descriptor refuses.
#include "base/writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quorvane {

Status FdWriter::Write(std::string_view data) {
  if (int e = WriteFully(fd_, data)) return Error(ErrorKind::kWrite, std::string("write failed: ") + std::strerror(e));
  return OkStatus();
}

int WriteFully(int fd, std::string_view data) {
  // write(2) may take less than asked, or be interrupted before writing anything.
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Nothing taken for a non-empty buffer: trying again would spin forever.
    if (n == 0) return EIO;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace quorvane
