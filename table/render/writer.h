// Writer: the output stream that table lines are written to, one whole line per call, with
// adapters for a std::ostream, a file descriptor and a memory buffer.
#ifndef QUORVANE_TABLE_RENDER_WRITER_H_
#define QUORVANE_TABLE_RENDER_WRITER_H_

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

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

// Passes writes on to `out` until one fails; from then on refuses every write with that first
// failure, without touching the stream again. A caller drawing many lines asks `failure()` so
// that a full disk or a closed descriptor stops the drawing instead of taking every line.
class StickyWriter : public Writer {
 public:
  explicit StickyWriter(std::shared_ptr<Writer> out) : out_(std::move(out)) {}
  Status Write(std::string_view data) override;

  // The first failed write's outcome; ok while every write has succeeded.
  const Status& failure() const { return failure_; }

 private:
  std::shared_ptr<Writer> out_;
  Status failure_;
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

// Writes all of `data` to `fd`, continuing after short writes and interrupted calls. Returns 0,
// or the errno value of the failure (EIO when the descriptor takes nothing).
int WriteFully(int fd, std::string_view data);

}  // namespace quorvane::table::render

#endif  // QUORVANE_TABLE_RENDER_WRITER_H_
