// The steps of the East Asian width decision, each reading the current environment; tested one
// by one. Internal to the width library: callers use `EastAsianDetect` and `EastAsianMode`.
#ifndef QUORVANE_TABLE_WIDTH_INTERNAL_EAST_ASIAN_DETECT_H_
#define QUORVANE_TABLE_WIDTH_INTERNAL_EAST_ASIAN_DETECT_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace quorvane::table::width::internal

#endif  // QUORVANE_TABLE_WIDTH_INTERNAL_EAST_ASIAN_DETECT_H_
