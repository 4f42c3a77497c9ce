// The program's standard descriptors: made safe at start-up, and written whole or reported.
#ifndef QUORVANE_CMD_OUTPUT_H_
#define QUORVANE_CMD_OUTPUT_H_

#include <string_view>

#include "base/error.h"
#include "base/writer.h"

namespace quorvane::cmd {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no socket or file
// the program opens later takes its number: with standard output closed, libcurl's internal
// socket pair would otherwise become descriptor 1 and receive the table. Returns whether
// standard output was closed, which the caller must still treat as a failure to write.
bool OpenClosedStandardDescriptors();

// Standard output for the product (the table and its footnotes, or the author screen). A failed
// write is reported with the system's text for its cause, such as "No space left on device";
// when standard output was closed at start-up every write fails as on a closed descriptor.
class StandardOutput final : public Writer {
 public:
  explicit StandardOutput(bool closed_at_start) : closed_at_start_(closed_at_start) {}
  Status Write(std::string_view data) override;

  // Whether a write of the product has been tried: from then on a failure cuts the product. The
  // run asks only this, never the layers below, whether the product has begun.
  bool started() const { return started_; }

 private:
  bool closed_at_start_;
  bool started_ = false;
};

// The one line that reports a failed write of the product: "quorvane: write error: <cause>".
std::string WriteErrorLine(const Error& error);

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_OUTPUT_H_
