// Test helper: a `System` described as data, so a test states an environment and a file tree and
// the answer it expects, without touching the process's own.
#ifndef QUORVANE_BASE_TESTING_FAKE_SYSTEM_H_
#define QUORVANE_BASE_TESTING_FAKE_SYSTEM_H_

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/system.h"

namespace quorvane {

struct FakeSystem final : System {
  std::map<std::string, std::string, std::less<>> env;
  std::optional<std::string> cwd = "/home/user/project";
  // Regular files by absolute path, and their content.
  std::map<std::string, std::string, std::less<>> files;
  // Absolute paths that exist but are no regular file: directories, FIFOs, devices.
  std::set<std::string, std::less<>> others;
  // Terminal column counts by descriptor; a descriptor not named is no terminal.
  std::map<int, int> terminals;

  std::string Getenv(const char* name) const override {
    auto it = env.find(std::string_view(name));
    return it != env.end() ? it->second : "";
  }
  std::optional<std::string> WorkingDirectory() const override { return cwd; }
  bool Exists(const std::string& path) const override {
    return files.count(path) > 0 || others.count(path) > 0;
  }
  std::optional<uint64_t> RegularFileSize(const std::string& path) const override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.size();
  }
  std::optional<std::string> ReadFile(const std::string& path, size_t limit) const override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.substr(0, limit);
  }
  bool AnyEntry(const std::string& dir,
                const std::function<bool(std::string_view)>& match) const override {
    const std::string prefix = dir.empty() || dir.back() != '/' ? dir + "/" : dir;
    auto entry = [&](std::string_view path) {
      if (path.size() <= prefix.size() || path.substr(0, prefix.size()) != prefix) return false;
      const std::string_view name = path.substr(prefix.size());
      return name.find('/') == std::string_view::npos && match(name);
    };
    for (const auto& [path, content] : files) {
      if (entry(path)) return true;
    }
    for (const std::string& path : others) {
      if (entry(path)) return true;
    }
    return false;
  }
  std::optional<int> TerminalColumns(int fd) const override {
    auto it = terminals.find(fd);
    if (it == terminals.end() || it->second <= 0) return std::nullopt;
    return it->second;
  }
};

}  // namespace quorvane

#endif  // QUORVANE_BASE_TESTING_FAKE_SYSTEM_H_
