#include "table/width/east_asian.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "table/width/internal/east_asian_detect.h"

namespace quorvane::table::width {
namespace {

using namespace internal;

const char* const kVariables[] = {"RUNEWIDTH_EASTASIAN",
                                  "TERM_PROGRAM",
                                  "TERM_PROGRAM_WSL",
                                  "VTE_VERSION",
                                  "ALACRITTY_LOG",
                                  "TERM",
                                  "LC_ALL",
                                  "LC_CTYPE",
                                  "LANG"};

// Clears the variables the decision reads, and restores them afterwards.
class EastAsianTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      if (const char* v = std::getenv(name)) saved_[name] = v;
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  void Set(const std::map<std::string, std::string>& vars) {
    for (const auto& [name, value] : vars) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::map<std::string, std::string> saved_;
};

struct DecisionCase {
  std::map<std::string, std::string> env;
  bool eastAsian;
  std::string mode;
};

TEST_F(EastAsianTest, Decision) {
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
    SetUp();
    Set(c.env);
    SCOPED_TRACE(testing::PrintToString(c.env));
    EXPECT_EQ(detectEastAsian(), c.eastAsian);
    EXPECT_EQ(EastAsianMode(), c.mode);
  }
}

TEST_F(EastAsianTest, NormalizedLocaleAndCjkLocales) {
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
    Set({{"LANG", lang}});
    EXPECT_EQ(getNormalizedLocale(), want) << lang;
  }
  for (const char* yes : {"zh", "ja_jp", "korean", "kok_in", "en_sg", "en_hk", "x_y_tw"}) {
    EXPECT_TRUE(isCJKLocale(yes)) << yes;
  }
  for (const char* no : {"", "c", "en_us", "en", "tw", "en_twx", "sg"}) {
    EXPECT_FALSE(isCJKLocale(no)) << no;
  }
}

TEST_F(EastAsianTest, StartUpDecisionNeverChanges) {
  const bool first = EastAsianDetect();
  Set({{"RUNEWIDTH_EASTASIAN", first ? "off" : "on"}});
  EXPECT_EQ(EastAsianDetect(), first);
  const DebugInfo info = Debugging();
  EXPECT_EQ(info.eastAsian, first);
  EXPECT_EQ(info.mode, first ? "override_off" : "override_on");
  EXPECT_EQ(info.runewidthEastAsian, first ? "off" : "on");
  EXPECT_FALSE(info.os.empty());
}

}  // namespace
}  // namespace quorvane::table::width
