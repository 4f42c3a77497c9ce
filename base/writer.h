// Writer: where whole pieces of output go (one table line, the author screen), and its adapter
// for a file descriptor. The bottom layer owns them so that the command front end writes its
// plain output without the table's renderer; the engine knows them also as
// table::render::Writer and table::render::FdWriter (table/render/writer.h).
#ifndef QUORVANE_BASE_WRITER_H_
#define QUORVANE_BASE_WRITER_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <string>
#include <string_view>

#include "base/error.h"

namespace quorvane {

class Writer {
 public:
  virtual ~Writer() = default;

  // Writes all of `data` or reports why it could not. A writer may hold written data back
  // until `Flush`.
  virtual Status Write(std::string_view data) = 0;

  // Passes on whatever the writer holds back, or reports why it could not. A table calls it
  // when `Render` or `Close` ends, before it returns. Writers that hold nothing back keep this.
  virtual Status Flush() { return OkStatus(); }
};

// Writes to a file descriptor that the caller keeps open (e.g. 1 for standard output), through
// a buffer of kBufferSize bytes, so that a table of many lines costs a few write(2) calls
// instead of one per line. The first write goes out at once, so a descriptor that takes
// nothing (closed, full, read-only) fails it and a table stops drawing there; later writes are
// held until the buffer is full or `Flush`. A write larger than the buffer goes out directly,
// after what is held. Once a write to the descriptor fails, every later `Write` and `Flush`
// reports that failure and writes nothing. The destructor writes what is still held, where a
// failure can no longer be reported: call `Flush` to learn it.
class FdWriter : public Writer {
 public:
  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

  explicit FdWriter(int fd) : fd_(fd) {}
  ~FdWriter() override;
  FdWriter(const FdWriter&) = delete;
  FdWriter& operator=(const FdWriter&) = delete;

  Status Write(std::string_view data) override;
  Status Flush() override;

  // The descriptor written to (a table that fits itself to the terminal asks its size).
  int fd() const { return fd_; }

 private:
  // Writes `data` to the descriptor; the first failure is kept.
  Status WriteOut(std::string_view data);

  int fd_;
  bool wrote_ = false;  // a write has gone to the descriptor
  std::string held_;
  Status failure_;
};

// Writes all of `data` to `fd`, normally in one write(2) so that a record is not split up
// between other writers. It goes on after a short write or an interrupted call, and on a
// non-blocking descriptor that is full (EAGAIN) it waits with poll(2) until the descriptor takes
// more. Otherwise it fails with the system's text for the cause, such as "No space left on
// device" (EIO's text when the descriptor takes nothing).
Status WriteFully(int fd, std::string_view data);

}  // namespace quorvane

#endif  // QUORVANE_BASE_WRITER_H_
