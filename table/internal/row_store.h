// The rows a batch table stores: the text of every cell copied into a few large blocks, and one
// flat list of views of it, so that a stored row costs no allocation of its own. Internal to the
// table: `Table` holds one, so this header ships with the public ones, but callers read the rows
// through `Table::Rows`.
#ifndef QUORVANE_TABLE_INTERNAL_ROW_STORE_H_
#define QUORVANE_TABLE_INTERNAL_ROW_STORE_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::table::internal {

class RowStore {
 public:
  using Row = std::span<const std::string_view>;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Row;

    Iterator() = default;
    Iterator(const RowStore* store, size_t row) : store_(store), row_(row) {}
    Row operator*() const { return (*store_)[row_]; }
    Iterator& operator++() {
      ++row_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++row_;
      return was;
    }
    bool operator==(const Iterator& o) const { return row_ == o.row_; }

   private:
    const RowStore* store_ = nullptr;
    size_t row_ = 0;
  };

  RowStore() = default;
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;
  RowStore(RowStore&&) = default;
  RowStore& operator=(RowStore&&) = default;
  ~RowStore() = default;

  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  // The cells of row `r`; the views stay valid as long as the store holds the row.
  Row operator[](size_t r) const {
    const size_t end = r + 1 < starts_.size() ? starts_[r + 1] : cells_.size();
    return Row(cells_).subspan(starts_[r], end - starts_[r]);
  }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

  // Stores a copy of `cells` as the last row.
  void Append(std::span<const std::string_view> cells);
  // The rows as separate strings, as a caller who keeps them wants them.
  std::vector<std::vector<std::string>> Copy() const;

 private:
  // Copies `text` into the current block, or a new one when it does not fit.
  std::string_view Keep(std::string_view text);

  std::vector<std::string_view> cells_;  // every stored cell, row after row
  std::vector<size_t> starts_;           // the index in cells_ of each row's first cell
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  // the unused rest of the last block
  size_t left_ = 0;
};

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_ROW_STORE_H_
