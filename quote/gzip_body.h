// Decompression of a gzip-coded reply body, chunk by chunk as it arrives.
//
// The client asks for gzip and decodes only gzip; libcurl's own decoder would also accept other
// codings the server chose unasked, and fail on unknown ones instead of passing them through.
#ifndef QUORVANE_QUOTE_GZIP_BODY_H_
#define QUORVANE_QUOTE_GZIP_BODY_H_

#include <zlib.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"

namespace quorvane::quote {

class GzipBody {
 public:
  // Asked after each bounded step of decoding (at most 16 KiB of output) with the size of `out`
  // so far; an error stops the decoding there and is returned. A few kilobytes of gzip can
  // inflate to gigabytes, so time and size limits are looked at inside a chunk, not after it.
  using StepCheck = std::function<Status(size_t decoded_size)>;
  // The most one step of decoding appends.
  static constexpr size_t kStepBytes = 16384;

  // Appends what `chunk` decodes to onto `out`. Concatenated gzip members decode one after
  // another, as one body.
  Status Feed(std::string_view chunk, std::string& out, const StepCheck& check = nullptr);

  // Call at the end of the body: fails when it ended inside a member. An empty body is empty.
  Status Finish() const;

 private:
  struct StreamEnd {
    void operator()(z_stream* z) const {
      inflateEnd(z);
      delete z;
    }
  };
  std::unique_ptr<z_stream, StreamEnd> stream_;
  bool in_member_ = false;  // input seen since the last member's end
};

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_GZIP_BODY_H_
