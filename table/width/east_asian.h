// The East Asian width decision: whether characters of ambiguous East Asian width take two
// columns. Decided once per process from the environment; the diagnostics re-read it.
#ifndef QUORVANE_TABLE_WIDTH_EAST_ASIAN_H_
#define QUORVANE_TABLE_WIDTH_EAST_ASIAN_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <string_view>

namespace quorvane::table::width {

// The process-wide decision. The first call applies the rule (an override in
// RUNEWIDTH_EASTASIAN, else off in a modern terminal, else on for a Chinese, Japanese or Korean
// locale); every later call, on any thread, returns that result even if the environment has
// changed.
bool EastAsianDetect();

// The name of the rule that decides for the current environment, evaluated afresh:
// "override_on", "override_off", "modern_env", "locale_cjk" or "default_ascii".
std::string_view EastAsianMode();

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_EAST_ASIAN_H_
