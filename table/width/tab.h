// The number of columns a tab character stands for, settled once per process.
//
// Every tab counts the same fixed width wherever it occurs (it is not the distance to the next
// tab stop). The width is detected lazily on the first request, from the environment, the
// `.editorconfig` files above the working directory, the kind of project in the working
// directory and the terminal type; 8 when none of them answers.
#ifndef QUORVANE_TABLE_WIDTH_TAB_H_
#define QUORVANE_TABLE_WIDTH_TAB_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <mutex>

#include "base/system.h"

namespace quorvane::table::width {

// The tab width detector. The process uses one instance (`TabInstance`) reading the real system;
// tests make their own to run the detection again under a different environment.
class Tabinal {
 public:
  explicit Tabinal(const System& system = RealSystem()) : system_(system) {}
  Tabinal(const Tabinal&) = delete;
  Tabinal& operator=(const Tabinal&) = delete;

  // The tab width, at least 1. The first call runs the detection; later calls return its result
  // even if the environment or the files have changed since.
  int Size();

 private:
  void init();

  const System& system_;
  std::once_flag once_;
  int width_ = 0;  // 0: no source answered; written once, inside call_once
};

// The process-wide detector, created on first use.
Tabinal& TabInstance();

// The process-wide tab width, at least 1: `TabInstance().Size()`.
int TabWidth();

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_TAB_H_
