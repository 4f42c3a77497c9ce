#include "table/width/east_asian.h"

#include <algorithm>
#include <cstdlib>

#include "base/ascii.h"
#include "table/width/internal/east_asian_detect.h"

namespace quorvane::table::width {

namespace {

// The variable's value; empty when unset.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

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

std::optional<bool> checkOverrides() {
  const std::string v = AsciiStrToLower(Env("RUNEWIDTH_EASTASIAN"));
  if (v == "0" || v == "off" || v == "false" || v == "no") return false;
  if (v == "1" || v == "on" || v == "true" || v == "yes") return true;
  return std::nullopt;
}

bool isModernEnvironment() {
  if (const std::string program = AsciiStrToLower(Env("TERM_PROGRAM"));
      !program.empty() && OneOf(program, modernTerminals)) {
    return true;
  }
  for (const char* name : {"TERM_PROGRAM_WSL", "VTE_VERSION", "ALACRITTY_LOG"}) {
    if (!Env(name).empty()) return true;
  }
  const std::string term = AsciiStrToLower(Env("TERM"));
  if (term.empty()) return false;
  return OneOf(term, modernTerminals) ||
         (Contains(term, "xterm") && !Contains(term, "xterm-mono")) || Contains(term, "screen") ||
         Contains(term, "tmux");
}

std::string getNormalizedLocale() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale = Env(name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || locale == "C" || locale == "POSIX") return "";
  locale = locale.substr(0, locale.find('.'));
  locale = locale.substr(0, locale.find('@'));
  return AsciiStrToLower(std::move(locale));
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

bool checkLocale() {
  const std::string locale = getNormalizedLocale();
  return !locale.empty() && isCJKLocale(locale);
}

bool detectEastAsian() {
  if (const auto decided = checkOverrides()) return *decided;
  if (isModernEnvironment()) return false;
  return checkLocale();
}

}  // namespace internal

using internal::checkLocale;
using internal::checkOverrides;
using internal::getNormalizedLocale;
using internal::isCJKLocale;
using internal::isModernEnvironment;

bool EastAsianDetect() {
  // A function-local static: concurrent first callers wait for the one evaluation.
  static const bool decided = internal::detectEastAsian();
  return decided;
}

std::string_view EastAsianMode() {
  if (const auto decided = checkOverrides()) return *decided ? "override_on" : "override_off";
  if (isModernEnvironment()) return "modern_env";
  if (checkLocale()) return "locale_cjk";
  return "default_ascii";
}

DebugInfo Debugging() {
  DebugInfo info;
  info.eastAsian = EastAsianDetect();
  info.mode = EastAsianMode();
  info.os = kOsName;
  info.lcAll = Env("LC_ALL");
  info.lcCtype = Env("LC_CTYPE");
  info.lang = Env("LANG");
  info.runewidthEastAsian = Env("RUNEWIDTH_EASTASIAN");
  info.term = Env("TERM");
  info.termProgram = Env("TERM_PROGRAM");
  info.locale = getNormalizedLocale();
  info.cjkLocale = isCJKLocale(info.locale);
  info.modernEnvironment = isModernEnvironment();
  return info;
}

}  // namespace quorvane::table::width
