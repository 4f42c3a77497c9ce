#include "table/internal/shrink.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

namespace quorvane::table::internal {

namespace {

// Nearest integer, halves away from zero.
int RoundHalfAway(double v) { return static_cast<int>(std::round(v)); }

// Scales minimums that do not fit in `target` down proportionally.
std::vector<int> ScaleMinimums(const std::vector<int>& minimums, int target) {
  const int total = std::accumulate(minimums.begin(), minimums.end(), 0);
  double ratio = static_cast<double>(target) / total;
  if (ratio < 0) ratio = 0;
  std::vector<int> w(minimums.size());
  for (size_t j = 0; j < w.size(); ++j) {
    w[j] = RoundHalfAway(minimums[j] * ratio);
    if (w[j] < 1) w[j] = 1;
  }
  const int d = target - std::accumulate(w.begin(), w.end(), 0);
  // A fixed number of cyclic visits; a column already at 1 is passed over, not revisited.
  for (int visit = 0, n = static_cast<int>(w.size()); visit < std::abs(d); ++visit) {
    int& col = w[visit % n];
    if (d > 0) {
      ++col;
    } else if (col - 1 >= 1) {
      --col;
    }
  }
  return w;
}

// Starts every column at its minimum and hands out the rest in proportion to how much each
// column would like beyond its minimum.
std::vector<int> Distribute(const std::vector<int>& natural, const std::vector<int>& minimums,
                            int target) {
  std::vector<int> w = minimums;
  const int total = std::accumulate(minimums.begin(), minimums.end(), 0);
  const int rest = target - total;
  if (rest == 0) return w;

  std::vector<size_t> flexible;
  int want = 0;
  for (size_t j = 0; j < w.size(); ++j) {
    if (natural[j] > minimums[j]) {
      flexible.push_back(j);
      want += natural[j] - minimums[j];
    }
  }
  if (want > 0) {
    int given = 0;
    for (size_t j : flexible) {
      const int share = RoundHalfAway(static_cast<double>(natural[j] - minimums[j]) / want * rest);
      w[j] += share;
      given += share;
    }
    const int e = rest - given;
    for (int visit = 0, n = static_cast<int>(flexible.size()); visit < std::abs(e); ++visit) {
      const size_t j = flexible[visit % n];
      if (e > 0) {
        ++w[j];
      } else if (w[j] - 1 >= minimums[j]) {
        --w[j];
      }
    }
  } else {
    const int n = static_cast<int>(w.size());
    for (int j = 0; j < n; ++j) w[j] += rest / n + (j < rest % n ? 1 : 0);
  }
  return w;
}

}  // namespace

int ShrinkTarget(int global, int sep, int numCols) {
  int target = global - sep;
  if (target < 0) target = 0;
  if (numCols > 0 && target < numCols) target = numCols;
  return target;
}

std::vector<int> ShrinkWidths(const std::vector<int>& natural, const std::vector<int>& minimums,
                              int target) {
  if (natural.empty()) return {};
  const int total = std::accumulate(minimums.begin(), minimums.end(), 0);
  std::vector<int> w = target < total && total > 0 ? ScaleMinimums(minimums, target)
                                                   : Distribute(natural, minimums, target);
  for (int& x : w) {
    if (x < 1) x = 1;
  }
  return w;
}

}  // namespace quorvane::table::internal
