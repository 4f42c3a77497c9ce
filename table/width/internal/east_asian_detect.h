// The steps of the East Asian width decision, each reading the environment of a `System`; tested
// one by one. Internal to the width library: callers use `EastAsianDetect` and `EastAsianMode`
// (the table's debug trace also reads `Debugging`).
#ifndef QUORVANE_TABLE_WIDTH_INTERNAL_EAST_ASIAN_DETECT_H_
#define QUORVANE_TABLE_WIDTH_INTERNAL_EAST_ASIAN_DETECT_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/system.h"

namespace quorvane::table::width::internal {

// Terminals known to draw ambiguous characters one column wide whatever the locale
// (lower case).
// clang-format off
inline constexpr std::array<std::string_view, 19> modernTerminals = {
    "vscode", "visual studio code", "iterm.app", "iterm2", "windows terminal",
    "windowsterminal", "alacritty", "kitty", "hyper", "tabby", "terminus", "fluentterminal",
    "warp", "ghostty", "rio", "jetbrains-jediterm", "xterm-kitty", "xterm-ghostty", "wezterm"};
// clang-format on

// Locale name prefixes of Chinese, Japanese and Korean (lower case).
inline constexpr std::array<std::string_view, 10> cjkLocalePrefixes = {
    "zh", "ja", "ko", "chi", "zho", "jpn", "kor", "chinese", "japanese", "korean"};

// Region codes whose locales count as East Asian whatever the language (lower case).
inline constexpr std::array<std::string_view, 8> cjkRegions = {"cn", "tw", "hk", "mo",
                                                               "jp", "kr", "kp", "sg"};

// The rule that decides, named as `EastAsianMode` names it.
enum class EastAsianRule { kOverrideOn, kOverrideOff, kModernEnv, kLocaleCjk, kDefaultAscii };

// The decision made from scratch for `system`'s environment: override, then modern terminal
// (off), then locale.
EastAsianRule detectEastAsian(const System& system);
// Whether the rule makes characters of ambiguous width two columns wide.
bool isEastAsian(EastAsianRule rule);
// "override_on", "override_off", "modern_env", "locale_cjk" or "default_ascii".
std::string_view ruleName(EastAsianRule rule);

// RUNEWIDTH_EASTASIAN: on, off, or no answer.
std::optional<bool> checkOverrides(const System& system);
bool isModernEnvironment(const System& system);
// On exactly when the normalised locale is Chinese, Japanese or Korean.
bool checkLocale(const System& system);
// The first set of LC_ALL, LC_CTYPE, LANG without codeset and modifier, lower case; empty for
// none, "C" and "POSIX".
std::string getNormalizedLocale(const System& system);
// Whether a normalised locale is Chinese, Japanese or Korean, letter case ignored.
bool isCJKLocale(std::string_view locale);

// A snapshot of the decision and its inputs, for the table's debug trace.
struct DebugInfo {
  bool eastAsian = false;  // the start-up decision
  std::string mode;        // EastAsianMode()
  std::string os;          // operating system of the build
  std::string lcAll, lcCtype, lang, runewidthEastAsian, term, termProgram;  // raw values
  std::string locale;  // the normalised locale: LC_ALL, LC_CTYPE or LANG, lower case
  bool cjkLocale = false;
  bool modernEnvironment = false;
};
DebugInfo Debugging();

}  // namespace quorvane::table::width::internal

#endif  // QUORVANE_TABLE_WIDTH_INTERNAL_EAST_ASIAN_DETECT_H_
