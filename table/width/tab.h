// The number of columns a tab character stands for, settled once per process.
//
// Every tab counts the same fixed width wherever it occurs (it is not the distance to the next
// tab stop). The width is detected lazily on the first request, from the environment, the
// `.editorconfig` files above the working directory, the kind of project in the working
// directory and the terminal type; 8 when none of them answers.
#ifndef QUORVANE_TABLE_WIDTH_TAB_H_
#define QUORVANE_TABLE_WIDTH_TAB_H_

#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace quorvane::table::width {

// The tab width detector. The process uses one instance (`TabInstance`); tests make their own
// to run the detection again under a different environment.
class Tabinal {
 public:
  Tabinal() = default;
  Tabinal(const Tabinal&) = delete;
  Tabinal& operator=(const Tabinal&) = delete;

  // The tab width, at least 1. The first call runs the detection; later calls return its result
  // even if the environment or the files have changed since.
  int Size();

 private:
  void init();

  std::once_flag once_;
  int width_ = 0;  // 0: no source answered
  std::shared_mutex mu_;
};

// The process-wide detector, created on first use.
Tabinal& TabInstance();

// The process-wide tab width, at least 1: `TabInstance().Size()`.
int TabWidth();

// The detection sources, first positive answer wins. Exposed so that each can be tested alone.

// The detected width, or 0 when no source answers. Reads the environment and the file system
// afresh on every call.
int detect();

// The variable's value as a decimal integer with an optional sign; 0 when absent or malformed.
// Values out of range saturate to the int limits.
int envInt(const char* name);

// The first answer of `parseEditorConfig` from the working directory upwards, stopping below
// "/"; 0 when none answers.
int editorConfigTabWidth();

// `tab_width` or `indent_size` from the first section of the file that applies to source files
// ("*" or a pattern naming one of the source extensions); 0 when the file gives no answer.
int parseEditorConfig(const std::string& path);

// 4 when the working directory looks like a source project, else 0.
int projectHeuristic();

// 2 for a vt52-like terminal, 8 for a common terminal, else 0.
int termHeuristic();

// Caps a positive width at 32.
int clamp(int width);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_TAB_H_
