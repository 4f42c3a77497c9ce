// The sources of the tab width, first positive answer wins; each is tested alone. Internal to
// the width library.
#ifndef QUORVANE_TABLE_WIDTH_INTERNAL_TAB_DETECT_H_
#define QUORVANE_TABLE_WIDTH_INTERNAL_TAB_DETECT_H_

#include <string>

namespace quorvane::table::width::internal {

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

}  // namespace quorvane::table::width::internal

#endif  // QUORVANE_TABLE_WIDTH_INTERNAL_TAB_DETECT_H_
