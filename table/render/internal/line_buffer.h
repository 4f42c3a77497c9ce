// LineBuffer: the renderer's line under construction, appended to by copying bytes into room it
// keeps, so that the many small pieces of a line (borders, padding, text, fill) each cost a copy
// and not a call into the string library.
#ifndef QUORVANE_TABLE_RENDER_INTERNAL_LINE_BUFFER_H_
#define QUORVANE_TABLE_RENDER_INTERNAL_LINE_BUFFER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/internal/copy_bytes.h"

namespace quorvane::table::render::internal {

using quorvane::internal::CopyBytes;
using quorvane::internal::FillBytes;

class LineBuffer {
 public:
  // `n` more bytes at the end, to be written by the caller; returns where they go.
  char* Extend(std::size_t n) {
    if (room_.size() - used_ < n) Grow(n);
    char* at = room_.data() + used_;
    used_ += n;
    return at;
  }

  LineBuffer& operator+=(std::string_view s) {
    CopyBytes(Extend(s.size()), s.data(), s.size());
    return *this;
  }
  LineBuffer& operator+=(char c) {
    *Extend(1) = c;
    return *this;
  }
  void append(std::size_t n, char c) { FillBytes(Extend(n), c, n); }

  std::size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  void clear() { used_ = 0; }
  // Drops the bytes from `n` on; `n` is at most size().
  void resize(std::size_t n) { used_ = std::min(n, used_); }

  operator std::string_view() const { return {room_.data(), used_}; }

 private:
  void Grow(std::size_t n) { room_.resize(std::max(room_.size() * 2, used_ + n + 256)); }

  std::string room_;  // its size is the room; the line is its first used_ bytes
  std::size_t used_ = 0;
};

// Appends `piece` `times` times.
inline void AppendRepeated(LineBuffer& out, std::string_view piece, int times) {
  if (times <= 0) return;
  if (piece.size() == 1) {
    out.append(static_cast<std::size_t>(times), piece[0]);
    return;
  }
  for (int i = 0; i < times; ++i) out += piece;
}

}  // namespace quorvane::table::render::internal

#endif  // QUORVANE_TABLE_RENDER_INTERNAL_LINE_BUFFER_H_
