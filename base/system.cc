// The real system: getenv(3), getcwd(3), stat(2), open(2)/read(2), opendir(3), and the
// TIOCGWINSZ ioctl(2) for a terminal's size.
#include "base/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace quorvane {
namespace {


class ProcessSystem final : public System {
 public:
  std::string Getenv(const char* name) const override {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
  }

  std::optional<std::string_view> GetenvView(const char* name) const override {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
  }

  std::optional<std::string> WorkingDirectory() const override {
    // No longer path can be opened, so a longer working directory is not worth naming. The
    // kernel is asked directly where it can be: past a page, the C library's getcwd walks the
    // tree up itself, reading every directory above, which in a tree thousands of levels deep
    // takes minutes.
    std::string buf(PATH_MAX, '\0');
#if defined(__linux__) && defined(SYS_getcwd)
    const long size = syscall(SYS_getcwd, buf.data(), buf.size());  // counts the ending NUL
    if (size <= 1 || buf[0] != '/') return std::nullopt;  // "(unreachable)...": outside our root
    buf.resize(static_cast<size_t>(size) - 1);
#else
    if (getcwd(buf.data(), buf.size()) == nullptr || buf[0] != '/') return std::nullopt;
    buf.resize(std::char_traits<char>::length(buf.c_str()));
#endif
    return buf;
  }

  bool Exists(const std::string& path) const override {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
  }

  std::optional<uint64_t> RegularFileSize(const std::string& path) const override {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
  }

  std::optional<std::string> ReadFile(const std::string& path, size_t limit) const override {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. The kind is
    // checked on the open descriptor, so nothing can swap the file in between.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return std::nullopt;
    }
    std::string content;
    char block[4096];
    while (content.size() < limit) {
      const size_t want = std::min(sizeof block, limit - content.size());
      const ssize_t n = read(fd, block, want);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      content.append(block, static_cast<size_t>(n));
    }
    close(fd);
    return content;
  }

  bool AnyEntry(const std::string& dir,
                const std::function<bool(std::string_view)>& match) const override {
    DIR* stream = opendir(dir.c_str());
    if (stream == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(stream)) {
      found = match(entry->d_name);
      if (found) break;
    }
    closedir(stream);
    return found;
  }

  std::optional<int> TerminalColumns(int fd) const override {
    winsize size{};
    if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
    return static_cast<int>(size.ws_col);
  }
};

}  // namespace

const System& RealSystem() {
  static const ProcessSystem system;
  return system;
}

}  // namespace quorvane
