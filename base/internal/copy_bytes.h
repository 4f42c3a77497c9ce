// Copying and filling the few bytes that the pieces of a table line or a stored cell mostly
// are, in place instead of through a call into the C library.
#ifndef QUORVANE_BASE_INTERNAL_COPY_BYTES_H_
#define QUORVANE_BASE_INTERNAL_COPY_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorvane::internal {

// Copies the first and the last `sizeof(Word)` bytes of `n` (`n` from one to two words): the
// two overlap in the middle and cover any length in between.
template <typename Word>
inline void CopyEnds(char* to, const char* from, std::size_t n) {
  Word head;
  Word tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

// Copies `n` bytes; the ranges do not overlap.
inline void CopyBytes(char* to, const char* from, std::size_t n) {
  if (n >= 16 && n <= 32) {
    CopyEnds<uint64_t>(to, from, 16);
    CopyEnds<uint64_t>(to + n - 16, from + n - 16, 16);
  } else if (n >= 8 && n < 16) {
    CopyEnds<uint64_t>(to, from, n);
  } else if (n >= 4 && n < 8) {
    CopyEnds<uint32_t>(to, from, n);
  } else if (n >= 2 && n < 4) {
    CopyEnds<uint16_t>(to, from, n);
  } else if (n == 1) {
    *to = *from;
  } else if (n > 32) {
    std::memcpy(to, from, n);
  }
}

// Sets `n` bytes to `c`, as CopyBytes copies.
inline void FillBytes(char* to, char c, std::size_t n) {
  if (n >= 8 && n <= 16) {
    const uint64_t word = 0x0101010101010101ULL * static_cast<unsigned char>(c);
    std::memcpy(to, &word, 8);
    std::memcpy(to + n - 8, &word, 8);
  } else if (n >= 4 && n < 8) {
    const uint32_t word = 0x01010101U * static_cast<unsigned char>(c);
    std::memcpy(to, &word, 4);
    std::memcpy(to + n - 4, &word, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) to[i] = c;
  } else {
    std::memset(to, c, n);
  }
}

}  // namespace quorvane::internal

#endif  // QUORVANE_BASE_INTERNAL_COPY_BYTES_H_
