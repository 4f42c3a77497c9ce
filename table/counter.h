// Ready-made counters for WithCounter: each sees every byte a table writes.
#ifndef QUORVANE_TABLE_COUNTER_H_
#define QUORVANE_TABLE_COUNTER_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <algorithm>
#include <string_view>

#include "table/config.h"

namespace quorvane::table {

// Counts the lines written (line feeds).
class LineCounter final : public Counter {
 public:
  void Write(std::string_view data) override {
    lines_ += static_cast<int>(std::count(data.begin(), data.end(), '\n'));
  }
  int Total() const override { return lines_; }

 private:
  int lines_ = 0;
};

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_COUNTER_H_
