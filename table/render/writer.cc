// Writer adapters of the engine: the C++ streams and the sticky failure.
#include "table/render/writer.h"

namespace quorvane::table::render {

Status OstreamWriter::Write(std::string_view data) {
  out_.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out_) return Error(ErrorKind::kWrite, "write to stream failed");
  return OkStatus();
}

Status StickyWriter::Write(std::string_view data) {
  if (failure_.ok() && out_) failure_ = out_->Write(data);
  return failure_;
}

}  // namespace quorvane::table::render
