#include "table/width/tab.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "table/width/internal/tab_detect.h"

namespace quorvane::table::width {
namespace {

using namespace internal;

namespace fs = std::filesystem;

constexpr const char* kVariables[] = {"TABWIDTH", "TS", "VIM_TABSTOP", "TERM"};

// Runs each test in a fresh temporary working directory with the detection variables unset,
// and puts both back afterwards.
class TabDetectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    old_cwd_ = fs::current_path();
    std::string templ = (fs::temp_directory_path() / "tabwidth-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root_ = templ;
    fs::create_directories(root_ / "project");
    fs::current_path(root_ / "project");
  }

  void TearDown() override {
    fs::current_path(old_cwd_);
    fs::remove_all(root_);
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path root_;  // parent of the working directory `root_/project`
  fs::path old_cwd_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(TabDetectTest, EnvironmentVariablesInOrder) {
  struct Case {
    const char* tabwidth;
    const char* ts;
    const char* vim;
    int want;
  };
  const Case cases[] = {
      {"4", "2", "3", 4},
      {"100", nullptr, nullptr, 32},
      {"+5", nullptr, nullptr, 5},
      {"99999999999999999999", nullptr, nullptr, 32},  // saturates, then capped
      {"0", "2", nullptr, 2},
      {"-3", "2", nullptr, 2},
      {"4.5", "2", nullptr, 2},
      {" 4", "2", nullptr, 2},
      {"4 ", "2", nullptr, 2},
      {"", "2", nullptr, 2},
      {"+", "2", nullptr, 2},
      {"-99999999999999999999", "2", nullptr, 2},
      {nullptr, "2", nullptr, 2},
      {nullptr, nullptr, "3", 3},
      {nullptr, "x", "3", 3},
  };
  setenv("TERM", "xterm-256color", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tabwidth << " " << c.ts << " " << c.vim);
    c.tabwidth ? setenv("TABWIDTH", c.tabwidth, 1) : unsetenv("TABWIDTH");
    c.ts ? setenv("TS", c.ts, 1) : unsetenv("TS");
    c.vim ? setenv("VIM_TABSTOP", c.vim, 1) : unsetenv("VIM_TABSTOP");
    EXPECT_EQ(detect(), c.want);
  }
}

TEST_F(TabDetectTest, EditorConfigInWorkingDirectory) {
  struct Case {
    std::string text;
    int want;
  };
  const Case cases[] = {
      {"[*]\nindent_size = 2\n", 2},
      {"root = true\n[*.py]\ntab_width = 8\n", 8},
      {"[*.json]\r\ntab_width=6\r\n", 6},  // substring test: .js is in .json
      {"[*.tsx]\ntab_width = 5\n", 5},
      {"[*]\nindent_size = tab\ntab_width = 3\n", 3},
      {"[*]\nindent_size = 40\n", 32},
      {"  [*]  \n\t indent_size\t=\t7  \n", 7},
      {"\u00a0[*]\u3000\nindent_size\u2003=\u00a09\n", 9},            // Unicode white space trims
      {"[*]\n# tab_width = 9\n; tab_width = 9\nindent_size = 4", 4},  // no final newline
      {"[*]\nindent_size = 0\nindent_size = -2\nindent_size = 2 # two\ntab_width = 6\n", 6},
      {"[*]\nTAB_WIDTH = 9\nindent_size\ntab_width = 99999999999999999999\n", 0},
      {"tab_width = 5\n[*]\n", 0},  // above the first section
      {"[*.{py,js}]\ntab_width = 5\n[*.*]\ntab_width = 5\n[Makefile]\ntab_width = 5\n", 0},
      {"[*.go]\n[Makefile]\ntab_width = 5\n", 0},  // a later section ends the relevant one
      {"[*]\n" + std::string(70000, 'x') + "\ntab_width = 5\n", 0},  // overlong line
      // The limit is 65535 bytes, counted without the line's "\r\n" or "\n".
      {"[*]\n" + std::string(65535, 'x') + "\ntab_width = 5\n", 5},
      {"[*]\n" + std::string(65535, 'x') + "\r\ntab_width = 5\n", 5},
      {"[*]\n" + std::string(65536, 'x') + "\ntab_width = 5\n", 0},
      {"[*]\n" + std::string(65534, 'x') + "\r\r\ntab_width = 5\n", 5},
      {"[*]\n" + std::string(65535, 'x') + "\r\r\ntab_width = 5\n", 0},
      {"[*]\n" + std::string(200000, 'x'), 0},  // no line feed at all
  };
  setenv("TERM", "dumb", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(".editorconfig", c.text);
    EXPECT_EQ(parseEditorConfig(".editorconfig"), c.want);
    EXPECT_EQ(detect(), c.want);
  }
}

TEST_F(TabDetectTest, EditorConfigClimbsToParents) {
  setenv("TERM", "dumb", 1);
  fs::create_directories("a/b");
  Write(root_ / ".editorconfig", "[*]\ntab_width = 5\n");
  Write("a/.editorconfig", "root = true\n[Makefile]\ntab_width = 8\n");
  fs::current_path("a/b");
  EXPECT_EQ(editorConfigTabWidth(), 5);
  Write(".editorconfig", "[*.rs]\ntab_width = 3\n");
  EXPECT_EQ(editorConfigTabWidth(), 3);
  EXPECT_EQ(parseEditorConfig("missing"), 0);
}

// A name the user does not control may be anything: only a regular file is read, so a FIFO
// (opening or reading it would wait for a writer) and an endless device count as absent, and the
// parent's file answers instead.
TEST_F(TabDetectTest, EditorConfigThatIsNoRegularFileCountsAsAbsent) {
  setenv("TERM", "dumb", 1);
  Write(root_ / ".editorconfig", "[*]\ntab_width = 5\n");
  ASSERT_EQ(mkfifo(".editorconfig", 0600), 0);
  EXPECT_EQ(parseEditorConfig(".editorconfig"), 0);
  EXPECT_EQ(editorConfigTabWidth(), 5);
  fs::remove(".editorconfig");
  fs::create_symlink("/dev/zero", ".editorconfig");
  EXPECT_EQ(editorConfigTabWidth(), 5);
  fs::remove(".editorconfig");
  fs::create_directory(".editorconfig");
  EXPECT_EQ(editorConfigTabWidth(), 5);
  fs::remove(".editorconfig");
  Write("real", "[*]\ntab_width = 3\n");
  fs::create_symlink("real", ".editorconfig");  // a link to a regular file is read
  EXPECT_EQ(editorConfigTabWidth(), 3);
}

TEST_F(TabDetectTest, ProjectFilesInWorkingDirectoryOnly) {
  setenv("TERM", "vt52", 1);
  EXPECT_EQ(detect(), 2);  // nothing here yet: the terminal decides
  for (const char* name : {"package.json", "Cargo.toml", "main.rs", ".x.py", "dir.go"}) {
    SCOPED_TRACE(name);
    std::string name_str(name);
    if (name_str == "dir.go") {
      fs::create_directory(name_str);
    } else {
      Write(name_str, "");
    }
    EXPECT_EQ(projectHeuristic(), 4);
    EXPECT_EQ(detect(), 4);
    fs::remove(name_str);
  }
  Write("main.rs.txt", "");
  fs::create_symlink("nowhere", "go.mod");  // dangling link does not count
  Write(root_ / "package.json", "");        // parents are not examined
  EXPECT_EQ(projectHeuristic(), 0);
  Write(".editorconfig", "[*]\ntab_width = 6\n");
  Write("go.sum", "");
  EXPECT_EQ(detect(), 6);  // the editorconfig comes first
}

TEST_F(TabDetectTest, TerminalType) {
  struct Case {
    const char* term;
    int want;
  };
  const Case cases[] = {
      {nullptr, 0},          {"", 0},       {"dumb", 0},          {"vt52", 2},  {"VT520", 2},
      {"xterm-256color", 8}, {"screen", 8}, {"tmux-256color", 8}, {"Linux", 8}, {"rxvt-unicode", 8},
      {"ansi", 8},           {"vt100", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "(unset)");
    c.term ? setenv("TERM", c.term, 1) : unsetenv("TERM");
    EXPECT_EQ(detect(), c.want);
    Tabinal fresh;
    EXPECT_EQ(fresh.Size(), c.want > 0 ? c.want : 8);
  }
}

TEST_F(TabDetectTest, DetectedOnceAndSharedAcrossThreads) {
  setenv("TABWIDTH", "4", 1);
  Tabinal tabs;
  std::vector<int> seen(8);
  std::vector<std::thread> threads;
  for (int& out : seen) threads.emplace_back([&tabs, &out] { out = tabs.Size(); });
  for (std::thread& t : threads) t.join();
  for (int w : seen) EXPECT_EQ(w, 4);
  setenv("TABWIDTH", "6", 1);
  EXPECT_EQ(tabs.Size(), 4);
}

// Uses the real environment: the process-wide value is shared with every other test here.
TEST(TabWidthTest, ProcessWideInstance) {
  EXPECT_EQ(&TabInstance(), &TabInstance());
  int first = TabWidth();
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 32);
  EXPECT_EQ(TabWidth(), first);
}

}  // namespace
}  // namespace quorvane::table::width
