// ColumnMap: a map from a column index to a value, stored densely.
//
// Every line of a table carries several such maps (cells, widths), so they are kept as a vector
// with presence flags: lookups are an index, and Clear() keeps the storage (and any string
// capacity inside the values) for the next line instead of freeing it.
#ifndef QUORVANE_TABLE_RENDER_COLUMN_MAP_H_
#define QUORVANE_TABLE_RENDER_COLUMN_MAP_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quorvane::table::render {

template <typename T>
class ColumnMap {
 public:
  ColumnMap() = default;

  // Sets the entry of `col`. Negative indices name no column and are ignored.
  void Set(int col, T value) {
    if (col < 0) return;
    T& slot = Slot(col);
    slot = std::move(value);
  }

  // The entry of `col` for in-place filling, created (as a value-initialised T when the slot
  // was never used, otherwise as it was left) if absent. `col` must not be negative.
  T& Slot(int col) {
    std::size_t i = static_cast<std::size_t>(col);
    if (i >= values_.size()) {
      values_.resize(i + 1);
      present_.resize(i + 1, 0);
    }
    if (!present_[i]) {
      present_[i] = 1;
      ++count_;
      end_ = std::max(end_, col + 1);
    }
    return values_[i];
  }

  // The entry of `col`, or nullptr when there is none.
  const T* Find(int col) const {
    if (col < 0 || col >= end_ || !present_[static_cast<std::size_t>(col)]) return nullptr;
    return &values_[static_cast<std::size_t>(col)];
  }

  // The entry of `col` for changing in place, or nullptr when there is none.
  T* Find(int col) { return const_cast<T*>(std::as_const(*this).Find(col)); }

  bool Has(int col) const { return Find(col) != nullptr; }

  // The entry of `col`, or a value-initialised T when there is none.
  T Get(int col) const {
    const T* v = Find(col);
    return v ? *v : T{};
  }

  int Size() const { return count_; }
  bool Empty() const { return count_ == 0; }

  // One more than the largest index with an entry, 0 when empty.
  int End() const { return end_; }

  // Removes every entry; storage is kept for reuse.
  void Clear() {
    std::fill(present_.begin(), present_.begin() + end_, 0);
    count_ = 0;
    end_ = 0;
  }

  friend bool operator==(const ColumnMap& a, const ColumnMap& b) {
    if (a.count_ != b.count_ || a.end_ != b.end_) return false;
    for (int i = 0; i < a.end_; ++i) {
      const T* x = a.Find(i);
      const T* y = b.Find(i);
      if ((x == nullptr) != (y == nullptr)) return false;
      if (x && !(*x == *y)) return false;
    }
    return true;
  }

 private:
  std::vector<T> values_;
  std::vector<unsigned char> present_;  // bytes, not bits: Find is on every cell's path
  int count_ = 0;
  int end_ = 0;
};

}  // namespace quorvane::table::render

#endif  // QUORVANE_TABLE_RENDER_COLUMN_MAP_H_
