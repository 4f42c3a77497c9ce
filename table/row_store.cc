// The batch table's row store: cell text in large blocks that never move, so that the views
// handed out stay valid while more rows arrive.
#include "table/internal/row_store.h"

#include <algorithm>
#include <cstring>

#include "base/internal/copy_bytes.h"

namespace quorvane::table::internal {
namespace {
// A block holds the text of about a thousand rows of a typical table; a cell larger than a
// quarter of it gets a block of its own, so that little of a block is left unused.
constexpr size_t kBlockBytes = size_t{64} * 1024;
constexpr size_t kOwnBlockBytes = kBlockBytes / 4;
}  // namespace

std::string_view RowStore::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > left_) {
    if (text.size() > kOwnBlockBytes) {
      // Kept apart: the current block stays open for the cells that follow.
      auto own = std::make_unique_for_overwrite<char[]>(text.size());
      std::memcpy(own.get(), text.data(), text.size());
      const std::string_view kept(own.get(), text.size());
      blocks_.push_back(std::move(own));
      return kept;
    }
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    free_ = blocks_.back().get();
    left_ = kBlockBytes;
  }
  std::memcpy(free_, text.data(), text.size());
  const std::string_view kept(free_, text.size());
  free_ += text.size();
  left_ -= text.size();
  return kept;
}

void RowStore::Append(std::span<const std::string_view> cells) {
  // Memory running out part way leaves the store as it was (the text copied so far is only
  // unused room in its block).
  const size_t first = cells_.size();
  size_t bytes = 0;
  for (std::string_view c : cells) bytes += c.size();
  try {
    cells_.resize(first + cells.size());
    std::string_view* out = cells_.data() + first;
    if (bytes <= left_) {
      // The usual row: its whole text fits the current block, one copy after another.
      for (std::string_view c : cells) {
        quorvane::internal::CopyBytes(free_, c.data(), c.size());
        *out++ = std::string_view(free_, c.size());
        free_ += c.size();
      }
      left_ -= bytes;
    } else {
      for (std::string_view c : cells) *out++ = Keep(c);
    }
    starts_.push_back(first);
  } catch (...) {
    cells_.resize(first);
    throw;
  }
}

std::vector<std::vector<std::string>> RowStore::Copy() const {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(size());
  for (Row row : *this) rows.emplace_back(row.begin(), row.end());
  return rows;
}

}  // namespace quorvane::table::internal
