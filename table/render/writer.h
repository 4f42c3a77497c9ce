// Writer: the output stream that table lines are written to, one whole line per call, with
// adapters for a std::ostream, a file descriptor and a memory buffer. The interface and the
// descriptor adapter live in base/writer.h, below the engine, because the command front end
// writes through them too; here they keep the names the engine's callers use.
#ifndef QUORVANE_TABLE_RENDER_WRITER_H_
#define QUORVANE_TABLE_RENDER_WRITER_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "base/writer.h"

namespace quorvane::table::render {

using quorvane::FdWriter;
using quorvane::WriteFully;
using quorvane::Writer;

// Writes to a std::ostream that the caller keeps alive.
class OstreamWriter : public Writer {
 public:
  explicit OstreamWriter(std::ostream& out) : out_(out) {}
  Status Write(std::string_view data) override;

 private:
  std::ostream& out_;
};

// Passes writes on to `out` until one fails; from then on refuses every write with that first
// failure, without touching the stream again. A caller drawing many lines asks `failure()` so
// that a full disk or a closed descriptor stops the drawing instead of taking every line.
class StickyWriter : public Writer {
 public:
  explicit StickyWriter(std::shared_ptr<Writer> out) : out_(std::move(out)) {}
  Status Write(std::string_view data) override;
  // Flushes `out` unless a write failed already; a failed flush counts as a failed write.
  Status Flush() override;

  // The first failed write's outcome; ok while every write has succeeded.
  const Status& failure() const { return failure_; }

 private:
  std::shared_ptr<Writer> out_;
  Status failure_;
};

// Writes `text` to `out` one line per call, each with its line feed (a last line without one
// goes as it is), as a writer is promised; stops at the first failed write and returns it.
Status WriteLines(Writer& out, std::string_view text);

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
