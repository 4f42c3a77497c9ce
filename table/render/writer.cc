// Writer adapters of the engine: the C++ streams and the sticky failure.
#include "table/render/writer.h"

namespace quorvane::table::render {

// The stream's state is tested after the write, so a stream that had failed before the call is
// reported as well.
Status OstreamWriter::Write(std::string_view data) {
  out_.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out_) return Error(ErrorKind::kWrite, "write to stream failed");
  return OkStatus();
}

// With a null `out_` nothing is written and the stored status, still ok, is returned: the data is
// dropped without an error.
Status StickyWriter::Write(std::string_view data) {
  if (failure_.ok() && out_) failure_.Update(out_->Write(data));
  return failure_;
}

Status StickyWriter::Flush() {
  if (failure_.ok() && out_) failure_.Update(out_->Flush());
  return failure_;
}

Status WriteLines(Writer& out, std::string_view text) {
  for (size_t start = 0; start < text.size();) {
    const size_t nl = text.find('\n', start);
    // The end lies one past the line feed. "a\nb" gives [0,2) and then [2,3), where no feed is
    // found. The end is always beyond start, so the loop advances; empty text makes no call.
    const size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    if (Status s = out.Write(text.substr(start, end - start)); !s.ok()) return s;
    start = end;
  }
  return OkStatus();
}

}  // namespace quorvane::table::render
