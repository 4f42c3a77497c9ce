// System: the outside world as the program reads it (environment variables, the working
// directory, files, the terminal's size), behind one small interface. The detections that depend on where the program
// runs (the tab width, the East Asian mode) read through it, so their tests describe an
// environment and a file tree as data (base/testing/fake_system.h) instead of changing the
// process's own. `RealSystem` is the one the program uses.
#ifndef QUORVANE_BASE_SYSTEM_H_
#define QUORVANE_BASE_SYSTEM_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

class System {
 public:
  virtual ~System() = default;

  // The variable's value; empty when it is unset (every reader here treats the two alike).
  virtual std::string Getenv(const char* name) const = 0;

  // The same value without a copy, valid until the environment changes, when this system can
  // give one (the process's own can); nothing otherwise, and then `Getenv` answers. What runs
  // before main reads through this: a copy there can run out of memory where nothing can report
  // it.
  virtual std::optional<std::string_view> GetenvView(const char* /*name*/) const {
    return std::nullopt;
  }

  // The absolute working directory; nothing when it cannot be named (e.g. it was deleted) or is
  // longer than PATH_MAX, past which no path in it can be opened.
  virtual std::optional<std::string> WorkingDirectory() const = 0;

  // True when `path` names something, following links (a dangling link names nothing).
  virtual bool Exists(const std::string& path) const = 0;

  // The size of the regular file `path` names, following links; nothing for anything else
  // (missing, a directory, a FIFO, a device). Nothing is opened.
  virtual std::optional<uint64_t> RegularFileSize(const std::string& path) const = 0;

  // At most the first `limit` bytes of `path` when it names a regular file (following links);
  // nothing for anything else (missing, a directory, a FIFO, a device). A read error ends the
  // file where it occurs.
  virtual std::optional<std::string> ReadFile(const std::string& path, size_t limit) const = 0;

  // True when directory `dir` holds an entry whose name `match` accepts; the listing stops at
  // the first one.
  virtual bool AnyEntry(const std::string& dir,
                        const std::function<bool(std::string_view)>& match) const = 0;

  // The column count of the terminal that descriptor `fd` refers to (TIOCGWINSZ); nothing when
  // it is no terminal or the terminal reports no size (0 columns).
  virtual std::optional<int> TerminalColumns(int /*fd*/) const { return std::nullopt; }
};

// The process's own environment and file system.
const System& RealSystem();

}  // namespace quorvane

#endif  // QUORVANE_BASE_SYSTEM_H_
