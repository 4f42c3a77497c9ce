// The real system: getenv(3), getcwd(3), stat(2), open(2)/read(2), opendir(3).
#include "base/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace quorvane {
namespace {

// Longer working directories are not worth naming.
constexpr size_t kMaxWorkingDirectory = size_t{1} << 20;

class ProcessSystem final : public System {
 public:
  std::string Getenv(const char* name) const override {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
  }

  std::optional<std::string> WorkingDirectory() const override {
    std::string buf(256, '\0');
    while (true) {
      if (getcwd(buf.data(), buf.size()) != nullptr) {
        buf.resize(std::char_traits<char>::length(buf.c_str()));
        return buf;
      }
      if (errno != ERANGE || buf.size() > kMaxWorkingDirectory) return std::nullopt;
      buf.resize(buf.size() * 2);
    }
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
};

}  // namespace

const System& RealSystem() {
  static const ProcessSystem system;
  return system;
}

}  // namespace quorvane
