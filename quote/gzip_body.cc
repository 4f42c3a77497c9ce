/*
 * Inflates a gzip body over successive Feed calls: stream_ carries zlib's state from chunk to
 * chunk, and in_member_ records whether a member is still open, which Finish reports as an error.
 */
#include "quote/gzip_body.h"

namespace quorvane::quote {

Status GzipBody::Feed(std::string_view chunk, std::string& out, const StepCheck& check) {
  if (!stream_) {
    auto* z = new z_stream{};
    if (inflateInit2(z, 16 + MAX_WBITS) != Z_OK) {  // 16: gzip wrapper only
      delete z;
      return Error(ErrorKind::kBody, "gzip: cannot start decompression");
    }
    stream_.reset(z);
  }
  z_stream& z = *stream_;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
  z.avail_in = static_cast<uInt>(chunk.size());
  unsigned char buffer[kStepBytes];
  if (z.avail_in > 0) in_member_ = true;
  // Until the input is used up and zlib has nothing more to give.
  do {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    int rc = inflate(&z, Z_NO_FLUSH);
    out.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
    if (check) {
      if (Status s = check(out.size()); !s.ok()) return s;
    }
    if (rc == Z_STREAM_END) {
      // The reset leaves next_in and avail_in alone, so the next round goes on with the rest of
      // this chunk.
      inflateReset(&z);  // another member may follow
      in_member_ = z.avail_in > 0;
      if (!in_member_) break;
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      // Z_BUF_ERROR is let through: it only means no progress was possible, as when a full buffer
      // used up the last input.
      return Error(ErrorKind::kBody, std::string("gzip: ") + (z.msg != nullptr ? z.msg : "invalid data"));
    }
  } while (z.avail_in > 0 || z.avail_out == 0);
  return OkStatus();
}

Status GzipBody::Finish() const {
  if (in_member_) return Error(ErrorKind::kBody, "gzip: unexpected EOF");
  return OkStatus();
}

}  // namespace quorvane::quote
