#include "table/width/tab.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "table/width/internal/tab_detect.h"
#include "table/width/space.h"

namespace quorvane::table::width {
namespace {

constexpr int kDefaultTabWidth = 8;
constexpr int kMaxTabWidth = 32;
constexpr int kProjectTabWidth = 4;
// Longer lines end the reading of an .editorconfig: it is not a file worth parsing further.
constexpr size_t kMaxEditorConfigLine = 65535;

constexpr std::array<std::string_view, 15> kProjectMarkers = {
    "go.mod",         "go.sum",       "package.json",     "package-lock.json", "yarn.lock",
    "pnpm-lock.yaml", "setup.py",     "pyproject.toml",   "requirements.txt",  "Pipfile",
    "pom.xml",        "build.gradle", "build.gradle.kts", "Cargo.toml",        "composer.json",
};

// Each source pattern is "*" followed by one of these; "*" matches any run, so a name matches
// exactly when it ends with the extension.
constexpr std::array<std::string_view, 6> kSourceExtensions = {".go", ".py",   ".js",
                                                               ".ts", ".java", ".rs"};

enum class Overflow { kSaturate, kReject };

// A decimal integer with an optional sign and nothing else.
std::optional<int> ParseDecimal(std::string_view text, Overflow overflow) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  long long value = 0;  // magnitude, kept at most one past INT_MAX + 1
  bool out_of_range = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    if (!out_of_range) {
      value = value * 10 + (c - '0');
      if (value > static_cast<long long>(INT_MAX) + 1) out_of_range = true;
    }
  }
  if (!negative && value > INT_MAX) out_of_range = true;
  if (out_of_range) {
    if (overflow == Overflow::kReject) return std::nullopt;
    return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<std::string> WorkingDirectory() {
  std::string buf(256, '\0');
  while (true) {
    if (getcwd(buf.data(), buf.size()) != nullptr) {
      buf.resize(std::char_traits<char>::length(buf.c_str()));
      return buf;
    }
    if (errno != ERANGE || buf.size() > (1u << 20)) return std::nullopt;
    buf.resize(buf.size() * 2);
  }
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// The directory above `dir` (an absolute, clean path); "/" is its own parent.
std::string ParentDirectory(std::string_view dir) {
  size_t slash = dir.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(dir.substr(0, slash));
}

bool RelevantSection(std::string_view pattern) {
  if (pattern == "*") return true;
  for (std::string_view ext : kSourceExtensions) {
    if (pattern.find(ext) != std::string_view::npos) return true;
  }
  return false;
}

// The width a key line sets, or 0 when the line sets none.
int WidthFromLine(std::string_view line) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return 0;
  std::string_view key = TrimWhiteSpace(line.substr(0, eq));
  std::string_view value = TrimWhiteSpace(line.substr(eq + 1));
  if (key != "tab_width" && key != "indent_size") return 0;
  if (key == "indent_size" && value == "tab") return 0;
  std::optional<int> n = ParseDecimal(value, Overflow::kReject);
  if (!n || *n <= 0) return 0;
  return internal::clamp(*n);
}

// The lines of an .editorconfig, read with bounded memory from a regular file only.
//
// The name is only a name: in a directory the user does not control it may be a FIFO (opening
// or reading it would wait for ever), a device such as /dev/zero (endless), or a huge file.
// Anything but a regular file counts as absent, and a line past the length limit ends the
// reading before the rest of it is read.
class EditorConfigLines {
 public:
  explicit EditorConfigLines(const std::string& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) Close();
  }
  ~EditorConfigLines() { Close(); }
  EditorConfigLines(const EditorConfigLines&) = delete;
  EditorConfigLines& operator=(const EditorConfigLines&) = delete;

  // The next line without its "\n" and without a "\r" before it; nothing at the end of the
  // file, on a read error, or when the line is longer than the limit.
  std::optional<std::string_view> Next() {
    size_t scanned = start_;
    while (true) {
      size_t nl = buffer_.find('\n', scanned);
      if (nl != std::string::npos) return Take(nl, nl + 1);
      // One byte over the limit may still be the "\r" of a line of exactly the limit.
      if (buffer_.size() - start_ > kMaxEditorConfigLine + 1) return Stop();
      // The lines handed out are done with: drop them before reading more.
      buffer_.erase(0, start_);
      start_ = 0;
      scanned = buffer_.size();
      if (!Fill()) return buffer_.empty() ? Stop() : Take(buffer_.size(), buffer_.size());
    }
  }

 private:
  std::optional<std::string_view> Take(size_t end, size_t next) {
    std::string_view line(buffer_.data() + start_, end - start_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxEditorConfigLine) return Stop();
    start_ = next;
    return line;
  }

  std::optional<std::string_view> Stop() {
    Close();
    buffer_.clear();
    start_ = 0;
    return std::nullopt;
  }

  // Appends at most one block; false at the end of the file or on an error.
  bool Fill() {
    if (fd_ < 0) return false;
    char block[4096];
    ssize_t n;
    do {
      n = read(fd_, block, sizeof block);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      Close();
      return false;
    }
    buffer_.append(block, static_cast<size_t>(n));
    return true;
  }

  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
  std::string buffer_;  // at most one line and one block past the limit
  size_t start_ = 0;    // where the next line begins in buffer_
};

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

}  // namespace

int Tabinal::Size() {
  // call_once orders the one write of width_ before every read that follows it.
  std::call_once(once_, [this] { init(); });
  return width_ > 0 ? width_ : kDefaultTabWidth;
}

void Tabinal::init() { width_ = internal::detect(); }

Tabinal& TabInstance() {
  // A function-local static is created exactly once, even with concurrent first callers.
  static Tabinal instance;
  return instance;
}

int TabWidth() { return TabInstance().Size(); }

namespace internal {

int detect() {
  for (const char* name : {"TABWIDTH", "TS", "VIM_TABSTOP"}) {
    int n = envInt(name);
    if (n > 0) return clamp(n);
  }
  if (int n = editorConfigTabWidth(); n > 0) return n;
  if (int n = projectHeuristic(); n > 0) return n;
  return termHeuristic();
}

int envInt(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return 0;
  return ParseDecimal(value, Overflow::kSaturate).value_or(0);
}

int editorConfigTabWidth() {
  std::optional<std::string> cwd = WorkingDirectory();
  if (!cwd) return 0;
  // The root's own file is never read: the climb stops below "/".
  std::string dir = *cwd;
  while (!dir.empty() && dir != "/" && dir != ".") {
    if (int n = parseEditorConfig(JoinPath(dir, ".editorconfig")); n > 0) return clamp(n);
    std::string parent = ParentDirectory(dir);
    if (parent == dir) break;
    dir = std::move(parent);
  }
  return 0;
}

int parseEditorConfig(const std::string& path) {
  EditorConfigLines lines(path);
  bool relevant = false;
  while (std::optional<std::string_view> raw = lines.Next()) {
    std::string_view line = TrimWhiteSpace(*raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      relevant = RelevantSection(line.substr(1, line.size() - 2));
      continue;
    }
    if (!relevant) continue;
    if (int n = WidthFromLine(line); n > 0) return n;
  }
  return 0;
}

int projectHeuristic() {
  std::optional<std::string> cwd = WorkingDirectory();
  if (!cwd) return 0;
  for (std::string_view marker : kProjectMarkers) {
    struct stat st;
    // stat follows links, so a dangling link does not count.
    if (stat(JoinPath(*cwd, marker).c_str(), &st) == 0) return kProjectTabWidth;
  }
  DIR* dir = opendir(cwd->c_str());
  if (dir == nullptr) return 0;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    for (std::string_view ext : kSourceExtensions) found = found || EndsWith(entry->d_name, ext);
    if (found) break;
  }
  closedir(dir);
  return found ? kProjectTabWidth : 0;
}

int termHeuristic() {
  const char* value = std::getenv("TERM");
  if (value == nullptr || *value == '\0') return 0;
  const std::string term = AsciiStrToLower(value);
  if (Contains(term, "vt52")) return 2;
  for (std::string_view name : {"xterm", "screen", "tmux", "linux", "ansi", "rxvt"}) {
    if (Contains(term, name)) return kDefaultTabWidth;
  }
  return 0;
}

int clamp(int width) { return width > kMaxTabWidth ? kMaxTabWidth : width; }

}  // namespace internal

}  // namespace quorvane::table::width
