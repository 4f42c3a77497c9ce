/*
 * Checks the width decision at two levels. The table-driven tests hand a fake environment to the
 * internal detection steps, so they do not depend on the process's own variables. The last test
 * uses the public functions and the real environment, where the decision is made once per process:
 * it reads that decision first, changes the override, then separates what must stay fixed from
 * what must follow the change.
 */
#include "table/width/east_asian.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "base/testing/fake_system.h"
#include "table/width/internal/east_asian_detect.h"

namespace quorvane::table::width {
namespace {

using namespace internal;

FakeSystem With(const std::map<std::string, std::string>& vars) {
  FakeSystem system;
  for (const auto& [name, value] : vars) system.env[name] = value;
  return system;
}

struct DecisionCase {
  std::map<std::string, std::string> env;
  bool eastAsian;
  std::string mode;
};

TEST(EastAsianTest, Decision) {
  // Neighbouring rows isolate one rule: for ja_JP.eucJP, TERM=xterm-256color gives modern_env, but
  // xterm-mono falls through to the locale. An empty LC_ALL is passed over, while LC_ALL=C hides a
  // Chinese LANG. An override of 2, an empty one or one with a leading space gives no answer, so
  // the later rules decide.
  const DecisionCase cases[] = {
      {{}, false, "default_ascii"},
      {{{"LANG", "zh_CN.UTF-8"}}, true, "locale_cjk"},
      {{{"LANG", "ja_JP.eucJP"}, {"TERM", "linux"}}, true, "locale_cjk"},
      {{{"LANG", "ja_JP.eucJP"}, {"TERM", "xterm-256color"}}, false, "modern_env"},
      {{{"LANG", "ja_JP.eucJP"}, {"TERM", "xterm-mono"}}, true, "locale_cjk"},
      {{{"LANG", "ko_KR"}, {"TERM", "screen.linux"}}, false, "modern_env"},
      {{{"LANG", "ko_KR"}, {"TERM", "TMUX-256color"}}, false, "modern_env"},
      {{{"LANG", "ko_KR"}, {"TERM", "WezTerm"}}, false, "modern_env"},
      {{{"LANG", "ko_KR"}, {"TERM_PROGRAM", "iTerm.app"}}, false, "modern_env"},
      {{{"LANG", "ko_KR"}, {"TERM_PROGRAM", "Apple_Terminal"}}, true, "locale_cjk"},
      {{{"LANG", "ko_KR"}, {"VTE_VERSION", "7200"}}, false, "modern_env"},
      {{{"LANG", "ko_KR"}, {"TERM_PROGRAM_WSL", "1"}}, false, "modern_env"},
      {{{"LANG", "ko_KR"}, {"ALACRITTY_LOG", "/tmp/a.log"}}, false, "modern_env"},
      {{{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, false, "default_ascii"},
      {{{"LC_ALL", "POSIX"}, {"LANG", "zh_CN.UTF-8"}}, false, "default_ascii"},
      {{{"LC_ALL", ""}, {"LC_CTYPE", "zh_TW.Big5"}, {"LANG", "en_US"}}, true, "locale_cjk"},
      {{{"LC_CTYPE", "en_US.UTF-8"}, {"LANG", "zh_CN"}}, false, "default_ascii"},
      {{{"LANG", "C.UTF-8"}}, false, "default_ascii"},
      {{{"RUNEWIDTH_EASTASIAN", "TRUE"}, {"TERM", "xterm"}}, true, "override_on"},
      {{{"RUNEWIDTH_EASTASIAN", "yes"}}, true, "override_on"},
      {{{"RUNEWIDTH_EASTASIAN", "Off"}, {"LANG", "zh_CN"}}, false, "override_off"},
      {{{"RUNEWIDTH_EASTASIAN", "0"}, {"LANG", "zh_CN"}}, false, "override_off"},
      {{{"RUNEWIDTH_EASTASIAN", "2"}, {"LANG", "zh_CN"}}, true, "locale_cjk"},
      {{{"RUNEWIDTH_EASTASIAN", " 1"}, {"TERM", "xterm"}}, false, "modern_env"},
      {{{"RUNEWIDTH_EASTASIAN", ""}, {"LANG", "ja"}}, true, "locale_cjk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.env));
    const EastAsianRule rule = detectEastAsian(With(c.env));
    EXPECT_EQ(isEastAsian(rule), c.eastAsian);
    EXPECT_EQ(ruleName(rule), c.mode);
  }
}

TEST(EastAsianTest, NormalizedLocaleAndCjkLocales) {
  // Bare C and POSIX normalise to nothing, but C.UTF-8 leaves c: the exception applies to the
  // value before its codeset is cut.
  const std::pair<std::string, std::string> normalized[] = {
      {"zh_CN.UTF-8", "zh_cn"},
      {"ja_JP.eucJP@mod", "ja_jp"},
      {"sr_RS@latin", "sr_rs"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", "c"},
      {"EN_SG", "en_sg"},
  };
  for (const auto& [lang, want] : normalized) {
    EXPECT_EQ(getNormalizedLocale(With({{"LANG", lang}})), want) << lang;
  }
  // Prefixes need no separator after them, so kok_in passes through ko; en_sg passes by its region
  // alone, and x_y_tw by a region in third place.
  for (const char* yes : {"zh", "ja_jp", "korean", "kok_in", "en_sg", "en_hk", "x_y_tw"}) {
    EXPECT_TRUE(isCJKLocale(yes)) << yes;
  }
  // A region code needs a language before it, and en_twx shows that it must match whole.
  for (const char* no : {"", "c", "en_us", "en", "tw", "en_twx", "sg"}) {
    EXPECT_FALSE(isCJKLocale(no)) << no;
  }
}

// The real environment: the start-up decision holds, the mode and the trace read it afresh.
TEST(EastAsianTest, StartUpDecisionNeverChanges) {
  const bool first = EastAsianDetect();
  const char* saved = std::getenv("RUNEWIDTH_EASTASIAN");
  // Copied into a string because the setenv below may invalidate the pointer from getenv.
  const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
  // The opposite of the first decision, so that a fresh evaluation would have to give the other
  // answer.
  setenv("RUNEWIDTH_EASTASIAN", first ? "off" : "on", 1);
  EXPECT_EQ(EastAsianDetect(), first);
  const DebugInfo info = Debugging();
  EXPECT_EQ(info.eastAsian, first);
  EXPECT_EQ(info.mode, first ? "override_off" : "override_on");
  EXPECT_EQ(info.runewidthEastAsian, first ? "off" : "on");
  EXPECT_FALSE(info.os.empty());
  EXPECT_EQ(EastAsianMode(), ruleName(detectEastAsian(RealSystem())));
  // EXPECT does not return on failure, so the variable is restored even when a check above fails.
  old ? setenv("RUNEWIDTH_EASTASIAN", old->c_str(), 1) : unsetenv("RUNEWIDTH_EASTASIAN");
}

}  // namespace
}  // namespace quorvane::table::width
