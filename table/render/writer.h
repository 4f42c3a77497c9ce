// Writer: the output stream that table lines are written to, one whole line per call, with
// adapters for a std::ostream, a file descriptor and a memory buffer.
#ifndef QUORVANE_TABLE_RENDER_WRITER_H_
#define QUORVANE_TABLE_RENDER_WRITER_H_

#include <ostream>
#include <string>
#include <string_view>

#include "base/error.h"

namespace quorvane::table::render {

class Writer {
 public:
  virtual ~Writer() = default;

  // Writes all of `data` or reports why it could not.
  virtual Status Write(std::string_view data) = 0;
};

// Writes to a std::ostream that the caller keeps alive.
class OstreamWriter : public Writer {
 public:
  explicit OstreamWriter(std::ostream& out) : out_(out) {}
  Status Write(std::string_view data) override;

 private:
  std::ostream& out_;
};

// Writes to a file descriptor that the caller keeps open (e.g. 1 for standard output).
class FdWriter : public Writer {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  Status Write(std::string_view data) override;

 private:
  int fd_;
};

// Collects everything written in memory.
class BufferWriter : public Writer {
 public:
  Status Write(std::string_view data) override {
    buffer_.append(data);
    return OkStatus();
  }

  const std::string& str() const { return buffer_; }
  void Clear() { buffer_.clear(); }

 private:
  std::string buffer_;
};

}  // namespace quorvane::table::render

#endif  // QUORVANE_TABLE_RENDER_WRITER_H_
