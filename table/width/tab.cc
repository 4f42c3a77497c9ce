#include "table/width/tab.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/system.h"
#include "table/width/internal/tab_detect.h"
#include "table/width/space.h"

namespace quorvane::table::width {
namespace {

constexpr int kDefaultTabWidth = 8;
constexpr int kMaxTabWidth = 32;
constexpr int kProjectTabWidth = 4;
// Longer lines end the reading of an .editorconfig: it is not a file worth parsing further.
constexpr size_t kMaxEditorConfigLine = 65535;
// The climb through the .editorconfig files is bounded, so that no working directory can hold
// the run (a tree thousands of levels deep, a huge file linked at every level): it reads at most
// this many directories, the working directory included, and this many bytes in all; a file is
// taken to end where the bytes run out. Real ones are a few hundred bytes, a few levels up.
constexpr int kMaxEditorConfigLevels = 64;
constexpr size_t kMaxEditorConfigBytes = size_t{1} << 20;
// The names of the working directory looked at for source files; a directory holding more is
// not listed further.
constexpr int kMaxProjectEntries = 10000;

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

// The lines of an .editorconfig's text, each without its "\n" and without a "\r" before it. A
// line past the length limit ends them: such a file is not worth parsing further.
class EditorConfigLines {
 public:
  explicit EditorConfigLines(std::string_view text) : rest_(text) {}

  std::optional<std::string_view> Next() {
    if (rest_.empty()) return std::nullopt;
    const size_t nl = rest_.find('\n');
    std::string_view line = rest_.substr(0, nl);
    rest_.remove_prefix(nl == std::string_view::npos ? rest_.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxEditorConfigLine) {
      rest_ = {};
      return std::nullopt;
    }
    return line;
  }

 private:
  std::string_view rest_;
};

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

}  // namespace

namespace internal {

int Tabinal::Size() {
  // call_once orders the one write of width_ before every read that follows it.
  std::call_once(once_, [this] { init(); });
  return width_ > 0 ? width_ : kDefaultTabWidth;
}

void Tabinal::init() { width_ = detect(system_); }

Tabinal& TabInstance() {
  // A function-local static is created exactly once, even with concurrent first callers.
  static Tabinal instance;
  return instance;
}

}  // namespace internal

int TabWidth() { return internal::TabInstance().Size(); }

namespace internal {

int detect(const System& system) {
  for (const char* name : {"TABWIDTH", "TS", "VIM_TABSTOP"}) {
    int n = envInt(system, name);
    if (n > 0) return clamp(n);
  }
  if (int n = editorConfigTabWidth(system); n > 0) return n;
  if (int n = projectHeuristic(system); n > 0) return n;
  return termHeuristic(system);
}

int envInt(const System& system, const char* name) {
  return ParseDecimal(system.Getenv(name), Overflow::kSaturate).value_or(0);
}

int editorConfigTabWidth(const System& system) {
  std::optional<std::string> cwd = system.WorkingDirectory();
  if (!cwd) return 0;
  // The root's own file is never read: the climb stops below "/".
  std::string dir = *cwd;
  size_t budget = kMaxEditorConfigBytes;
  for (int level = 0; level < kMaxEditorConfigLevels && budget > 0 && !dir.empty() && dir != "/" &&
                      dir != ".";
       ++level) {
    if (int n = parseEditorConfig(system, JoinPath(dir, ".editorconfig"), budget); n > 0) {
      return clamp(n);
    }
    std::string parent = ParentDirectory(dir);
    if (parent == dir) break;
    dir = std::move(parent);
  }
  return 0;
}

int parseEditorConfig(const System& system, const std::string& path) {
  size_t budget = kMaxEditorConfigBytes;
  return parseEditorConfig(system, path, budget);
}

int parseEditorConfig(const System& system, const std::string& path, size_t& budget) {
  // The name is only a name: in a directory the user does not control it may be a FIFO, a
  // device such as /dev/zero (endless) or a huge file. Only a regular file is read, and only its
  // first bytes, up to what is left of the bound.
  const std::optional<std::string> text = system.ReadFile(path, budget);
  if (!text) return 0;
  budget -= std::min(budget, text->size());
  EditorConfigLines lines(*text);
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

int projectHeuristic(const System& system) {
  std::optional<std::string> cwd = system.WorkingDirectory();
  if (!cwd) return 0;
  for (std::string_view marker : kProjectMarkers) {
    // Exists follows links, so a dangling link does not count.
    if (system.Exists(JoinPath(*cwd, marker))) return kProjectTabWidth;
  }
  bool source = false;
  int listed = 0;
  // The listing stops at the first source file, or once the bound is reached without one.
  (void)system.AnyEntry(*cwd, [&source, &listed](std::string_view name) {
    for (std::string_view ext : kSourceExtensions) {
      if (EndsWith(name, ext)) source = true;
    }
    return source || ++listed >= kMaxProjectEntries;
  });
  return source ? kProjectTabWidth : 0;
}

int termHeuristic(const System& system) {
  const std::string term = AsciiStrToLower(system.Getenv("TERM"));
  if (term.empty()) return 0;
  if (Contains(term, "vt52")) return 2;
  for (std::string_view name : {"xterm", "screen", "tmux", "linux", "ansi", "rxvt"}) {
    if (Contains(term, name)) return kDefaultTabWidth;
  }
  return 0;
}

int clamp(int width) { return width > kMaxTabWidth ? kMaxTabWidth : width; }

}  // namespace internal

}  // namespace quorvane::table::width
