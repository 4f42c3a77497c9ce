/*
 * Decides from environment variables whether text is measured by East Asian rules. detectEastAsian
 * asks three sources in order and the first that decides wins: RUNEWIDTH_EASTASIAN, signs of a
 * modern terminal, then the locale; with none of them the answer is no. A modern terminal also
 * means no, so a CJK locale under TERM=xterm-256color does not count. EastAsianDetect keeps its
 * first answer for the life of the process, while EastAsianMode runs the detection again at each
 * call.
 */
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
bool OneOfIgnoreCase(std::string_view s, const std::array<std::string_view, N>& names) {
  return std::any_of(names.begin(), names.end(),
                     [s](std::string_view name) { return EqualsIgnoreCase(s, name); });
}

// Adding part.size() to the position, instead of subtracting it from s.size(), keeps the unsigned
// bound from wrapping when `part` is the longer text.
bool ContainsIgnoreCase(std::string_view s, std::string_view part) {
  for (size_t at = 0; at + part.size() <= s.size(); ++at) {
    if (EqualsIgnoreCase(s.substr(at, part.size()), part)) return true;
  }
  return false;
}

// A variable's value, read without a copy where the system gives one: the decision runs before
// main, where running out of memory could not even be reported (a variable can be 128 KiB).
class EnvValue {
 public:
  EnvValue(const System& system, const char* name) {
    if (const std::optional<std::string_view> view = system.GetenvView(name)) {
      value_ = *view;
    } else {
      copy_ = system.Getenv(name);
      value_ = copy_;
    }
  }
  // value_ may point into this object's own copy_, so a copied EnvValue would hold a view of the
  // other object's string.
  EnvValue(const EnvValue&) = delete;
  EnvValue& operator=(const EnvValue&) = delete;

  // Use the view only while this EnvValue lives, as it may refer to copy_.
  std::string_view get() const { return value_; }

 private:
  std::string copy_;
  std::string_view value_;
};

// The locale without codeset and modifier; empty for none, "C" and "POSIX".
std::string_view LocaleName(std::string_view locale) {
  if (locale == "C" || locale == "POSIX") return {};
  // When the mark is absent, find gives npos and substr keeps the whole text. "ja_JP.UTF-8"
  // becomes "ja_JP", and "de_DE@euro" becomes "de_DE".
  locale = locale.substr(0, locale.find('.'));
  return locale.substr(0, locale.find('@'));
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

// An unset variable or any other word gives nullopt, which leaves the decision to the later
// checks; it does not mean off.
std::optional<bool> checkOverrides(const System& system) {
  const EnvValue value(system, "RUNEWIDTH_EASTASIAN");
  const std::string_view v = value.get();
  for (std::string_view off : {"0", "off", "false", "no"}) {
    if (EqualsIgnoreCase(v, off)) return false;
  }
  for (std::string_view on : {"1", "on", "true", "yes"}) {
    if (EqualsIgnoreCase(v, on)) return true;
  }
  return std::nullopt;
}

bool isModernEnvironment(const System& system) {
  if (const EnvValue program(system, "TERM_PROGRAM");
      !program.get().empty() && OneOfIgnoreCase(program.get(), modernTerminals)) {
    return true;
  }
  for (const char* name : {"TERM_PROGRAM_WSL", "VTE_VERSION", "ALACRITTY_LOG"}) {
    if (!EnvValue(system, name).get().empty()) return true;
  }
  const EnvValue value(system, "TERM");
  const std::string_view term = value.get();
  if (term.empty()) return false;
  // "screen-256color" passes through the substring test. "xterm-mono" is kept out of the xterm
  // test only; the other tests still apply to it.
  return OneOfIgnoreCase(term, modernTerminals) ||
         (ContainsIgnoreCase(term, "xterm") && !ContainsIgnoreCase(term, "xterm-mono")) ||
         ContainsIgnoreCase(term, "screen") || ContainsIgnoreCase(term, "tmux");
}

std::string getNormalizedLocale(const System& system) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const EnvValue locale(system, name);
    // The first variable that is not empty settles it, even as "C": LC_ALL=C gives an empty locale
    // although LANG is ja_JP.
    if (!locale.get().empty()) return AsciiStrToLower(LocaleName(locale.get()));
  }
  return "";
}

bool isCJKLocale(std::string_view locale) {
  for (std::string_view prefix : cjkLocalePrefixes) {
    if (EqualsIgnoreCase(locale.substr(0, prefix.size()), prefix)) return true;
  }
  size_t start = locale.find('_');
  while (start != std::string_view::npos) {
    // For "zh_Hans_CN" the parts are "Hans" and "CN". At the last part `end` is npos, so substr
    // runs to the end of the text and the loop then stops.
    const size_t end = locale.find('_', start + 1);
    const std::string_view part = locale.substr(start + 1, end - (start + 1));
    if (OneOfIgnoreCase(part, cjkRegions)) return true;
    start = end;
  }
  return false;
}

bool checkLocale(const System& system) {
  // As getNormalizedLocale reads it, without the lower-case copy.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const EnvValue locale(system, name);
    if (locale.get().empty()) continue;
    const std::string_view normalized = LocaleName(locale.get());
    return !normalized.empty() && isCJKLocale(normalized);
  }
  return false;
}

EastAsianRule detectEastAsian(const System& system) {
  // This tests whether there is an override at all; its value is read below, so "0" ends the
  // detection with kOverrideOff.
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

// eastAsian is the answer kept by EastAsianDetect, while the other fields are determined anew at
// each call.
internal::DebugInfo internal::Debugging() {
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
  info.locale = getNormalizedLocale(system);
  info.cjkLocale = isCJKLocale(info.locale);
  info.modernEnvironment = isModernEnvironment(system);
  return info;
}

}  // namespace quorvane::table::width
