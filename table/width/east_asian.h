// The East Asian width decision: whether characters of ambiguous East Asian width take two
// columns. Decided once per process from the environment; the diagnostics re-read it.
#ifndef QUORVANE_TABLE_WIDTH_EAST_ASIAN_H_
#define QUORVANE_TABLE_WIDTH_EAST_ASIAN_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::table::width {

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

// The process-wide decision. The first call evaluates `detectEastAsian`; every later call,
// on any thread, returns that result even if the environment has changed.
bool EastAsianDetect();

// The name of the rule that decides for the current environment, evaluated afresh:
// "override_on", "override_off", "modern_env", "locale_cjk" or "default_ascii".
std::string_view EastAsianMode();

// A snapshot of the decision and its inputs, for the table's debug trace.
struct DebugInfo {
  bool eastAsian = false;  // the start-up decision
  std::string mode;        // EastAsianMode()
  std::string os;          // operating system of the build
  std::string lcAll, lcCtype, lang, runewidthEastAsian, term, termProgram;  // raw values
  std::string locale;                                                       // getNormalizedLocale()
  bool cjkLocale = false;
  bool modernEnvironment = false;
};
DebugInfo Debugging();

// The rule and its steps, each reading the current environment.

// The decision made from scratch: override, then modern terminal (off), then locale.
bool detectEastAsian();
// RUNEWIDTH_EASTASIAN: on, off, or no answer.
std::optional<bool> checkOverrides();
bool isModernEnvironment();
// On exactly when the normalised locale is Chinese, Japanese or Korean.
bool checkLocale();
// The first set of LC_ALL, LC_CTYPE, LANG without codeset and modifier, lower case; empty for
// none, "C" and "POSIX".
std::string getNormalizedLocale();
bool isCJKLocale(std::string_view locale);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_EAST_ASIAN_H_
