// The sources of the tab width, first positive answer wins; each is tested alone. Internal to
// the width library.
#ifndef QUORVANE_TABLE_WIDTH_INTERNAL_TAB_DETECT_H_
#define QUORVANE_TABLE_WIDTH_INTERNAL_TAB_DETECT_H_

#include <cstddef>
#include <mutex>
#include <string>

#include "base/system.h"

namespace quorvane::table::width::internal {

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

// The process-wide detector behind `TabWidth`, created on first use.
Tabinal& TabInstance();

// The detected width, or 0 when no source answers. Reads the environment and the file system
// of `system` afresh on every call.
int detect(const System& system);

// The variable's value as a decimal integer with an optional sign; 0 when absent or malformed.
// Values out of range saturate to the int limits.
int envInt(const System& system, const char* name);

// The first answer of `parseEditorConfig` from the working directory upwards, stopping below
// "/", after 64 directories or once 1 MiB has been read in all; 0 when none answers.
int editorConfigTabWidth(const System& system);

// `tab_width` or `indent_size` from the first section of the file that applies to source files
// ("*" or a pattern naming one of the source extensions); 0 when the file gives no answer. Only a
// regular file is read, and only its first MiB: the file is taken to end there.
int parseEditorConfig(const System& system, const std::string& path);
// The same, reading at most `budget` bytes, which are then taken off it.
int parseEditorConfig(const System& system, const std::string& path, size_t& budget);

// 4 when the working directory looks like a source project, else 0. At most 10000 names of the
// directory are looked at.
int projectHeuristic(const System& system);

// 2 for a vt52-like terminal, 8 for a common terminal, else 0.
int termHeuristic(const System& system);

// Caps a positive width at 32.
int clamp(int width);

}  // namespace quorvane::table::width::internal

#endif  // QUORVANE_TABLE_WIDTH_INTERNAL_TAB_DETECT_H_
