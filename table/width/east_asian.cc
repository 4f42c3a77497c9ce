#include "table/width/east_asian.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/system.h"
#include "table/width/internal/east_asian_detect.h"

namespace quorvane::table::width {

namespace {

template <size_t N>
bool OneOf(std::string_view s, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), s) != names.end();
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

constexpr std::string_view kOsName =
#if defined(__FreeBSD__)
    "freebsd";
#elif defined(__linux__)
    "linux";
#elif defined(__APPLE__)
    "darwin";
#elif defined(_WIN32)
    "windows";
#else
    "unknown";
#endif

}  // namespace

namespace internal {

std::optional<bool> checkOverrides(const System& system) {
  const std::string v = AsciiStrToLower(system.Getenv("RUNEWIDTH_EASTASIAN"));
  if (v == "0" || v == "off" || v == "false" || v == "no") return false;
  if (v == "1" || v == "on" || v == "true" || v == "yes") return true;
  return std::nullopt;
}

bool isModernEnvironment(const System& system) {
  if (const std::string program = AsciiStrToLower(system.Getenv("TERM_PROGRAM"));
      !program.empty() && OneOf(program, modernTerminals)) {
    return true;
  }
  for (const char* name : {"TERM_PROGRAM_WSL", "VTE_VERSION", "ALACRITTY_LOG"}) {
    if (!system.Getenv(name).empty()) return true;
  }
  const std::string term = AsciiStrToLower(system.Getenv("TERM"));
  if (term.empty()) return false;
  return OneOf(term, modernTerminals) ||
         (Contains(term, "xterm") && !Contains(term, "xterm-mono")) || Contains(term, "screen") ||
         Contains(term, "tmux");
}

std::string getNormalizedLocale(const System& system) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale = system.Getenv(name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || locale == "C" || locale == "POSIX") return "";
  locale = locale.substr(0, locale.find('.'));
  locale = locale.substr(0, locale.find('@'));
  return AsciiStrToLower(locale);
}

bool isCJKLocale(std::string_view locale) {
  for (std::string_view prefix : cjkLocalePrefixes) {
    if (locale.substr(0, prefix.size()) == prefix) return true;
  }
  size_t start = locale.find('_');
  while (start != std::string_view::npos) {
    const size_t end = locale.find('_', start + 1);
    const std::string_view part = locale.substr(start + 1, end - (start + 1));
    if (OneOf(part, cjkRegions)) return true;
    start = end;
  }
  return false;
}

bool checkLocale(const System& system) {
  const std::string locale = getNormalizedLocale(system);
  return !locale.empty() && isCJKLocale(locale);
}

EastAsianRule detectEastAsian(const System& system) {
  if (const auto decided = checkOverrides(system)) {
    return *decided ? EastAsianRule::kOverrideOn : EastAsianRule::kOverrideOff;
  }
  if (isModernEnvironment(system)) return EastAsianRule::kModernEnv;
  if (checkLocale(system)) return EastAsianRule::kLocaleCjk;
  return EastAsianRule::kDefaultAscii;
}

bool isEastAsian(EastAsianRule rule) {
  return rule == EastAsianRule::kOverrideOn || rule == EastAsianRule::kLocaleCjk;
}

std::string_view ruleName(EastAsianRule rule) {
  switch (rule) {
    case EastAsianRule::kOverrideOn:
      return "override_on";
    case EastAsianRule::kOverrideOff:
      return "override_off";
    case EastAsianRule::kModernEnv:
      return "modern_env";
    case EastAsianRule::kLocaleCjk:
      return "locale_cjk";
    case EastAsianRule::kDefaultAscii:
      break;
  }
  return "default_ascii";
}

}  // namespace internal

using internal::detectEastAsian;

bool EastAsianDetect() {
  // A function-local static: concurrent first callers wait for the one evaluation.
  static const bool decided = internal::isEastAsian(detectEastAsian(RealSystem()));
  return decided;
}

std::string_view EastAsianMode() { return internal::ruleName(detectEastAsian(RealSystem())); }

DebugInfo Debugging() {
  const System& system = RealSystem();
  DebugInfo info;
  info.eastAsian = EastAsianDetect();
  info.mode = EastAsianMode();
  info.os = kOsName;
  info.lcAll = system.Getenv("LC_ALL");
  info.lcCtype = system.Getenv("LC_CTYPE");
  info.lang = system.Getenv("LANG");
  info.runewidthEastAsian = system.Getenv("RUNEWIDTH_EASTASIAN");
  info.term = system.Getenv("TERM");
  info.termProgram = system.Getenv("TERM_PROGRAM");
  info.locale = internal::getNormalizedLocale(system);
  info.cjkLocale = internal::isCJKLocale(info.locale);
  info.modernEnvironment = internal::isModernEnvironment(system);
  return info;
}

}  // namespace quorvane::table::width
