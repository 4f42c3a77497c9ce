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

namespace quorvane::table::render::internal {

// Copies `n` bytes. The pieces of a line are mostly a few bytes long, and are copied in place
// instead of through a call.
inline void CopyBytes(char* to, const char* from, std::size_t n) {
  if (n >= 8 && n <= 16) {
    // Two words that overlap in the middle cover any length from 8 to 16.
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, n);
  }
}

// Sets `n` bytes to `c`, as CopyBytes copies.
inline void FillBytes(char* to, char c, std::size_t n) {
  if (n >= 8 && n <= 16) {
    const uint64_t word = 0x0101010101010101ULL * static_cast<unsigned char>(c);
    std::memcpy(to, &word, 8);
    std::memcpy(to + n - 8, &word, 8);
  } else if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) to[i] = c;
  } else {
    std::memset(to, c, n);
  }
}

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
