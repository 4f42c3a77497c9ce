#include "cmd/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quorvane::cmd {

bool OpenClosedStandardDescriptors() {
  bool output_closed = false;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) output_closed = true;
    // open(2) takes the lowest free number; the lower ones are open by now, so it is `fd`.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  return output_closed;
}

Status StandardOutput::Write(std::string_view data) {
  started_ = true;
  if (closed_at_start_) return Error(ErrorKind::kWrite, std::strerror(EBADF));
  return WriteFully(STDOUT_FILENO, data);
}

std::string WriteErrorLine(const Error& error) {
  return "quorvane: write error: " + error.message() + "\n";
}

}  // namespace quorvane::cmd
