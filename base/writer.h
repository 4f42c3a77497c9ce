// Writer: where whole pieces of output go (one table line, the author screen), and its adapter
// for a file descriptor. The bottom layer owns them so that the command front end writes its
// plain output without the table's renderer; the engine knows them also as
// table::render::Writer and table::render::FdWriter (table/render/writer.h).
#ifndef QUORVANE_BASE_WRITER_H_
#define QUORVANE_BASE_WRITER_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <string_view>

#include "base/error.h"

namespace quorvane {

class Writer {
 public:
  virtual ~Writer() = default;

  // Writes all of `data` or reports why it could not.
  virtual Status Write(std::string_view data) = 0;
};

// Writes to a file descriptor that the caller keeps open (e.g. 1 for standard output).
class FdWriter : public Writer {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  Status Write(std::string_view data) override;

 private:
  int fd_;
};

// Writes all of `data` to `fd`, normally in one write(2) so that a record is not split up
// between other writers. It goes on after a short write or an interrupted call, and on a
// non-blocking descriptor that is full (EAGAIN) it waits with poll(2) until the descriptor takes
// more. Otherwise it fails with the system's text for the cause, such as "No space left on
// device" (EIO's text when the descriptor takes nothing).
Status WriteFully(int fd, std::string_view data);

}  // namespace quorvane

#endif  // QUORVANE_BASE_WRITER_H_
