// Writer adapters that talk to the operating system or the C++ streams.
#include "table/render/writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvane::table::render {

Status OstreamWriter::Write(std::string_view data) {
  out_.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out_) return Error("write to stream failed");
  return OkStatus();
}

Status FdWriter::Write(std::string_view data) {
  if (int e = WriteFully(fd_, data)) return Error(std::string("write failed: ") + std::strerror(e));
  return OkStatus();
}

Status StickyWriter::Write(std::string_view data) {
  if (failure_.ok() && out_) failure_ = out_->Write(data);
  return failure_;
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

}  // namespace quorvane::table::render
