#include "table/width/tab.h"

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/testing/fake_system.h"
#include "gtest/gtest.h"
#include "table/width/internal/tab_detect.h"

namespace quorvane::table::width {
namespace {

using namespace internal;

// Every case runs in the fake working directory kCwd, below kParent.
constexpr const char* kParent = "/home/user";
constexpr const char* kCwd = "/home/user/project";

std::string In(const char* dir, const std::string& name) { return std::string(dir) + "/" + name; }

TEST(TabDetectTest, EnvironmentVariablesInOrder) {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tabwidth << " " << c.ts << " " << c.vim);
    FakeSystem system;
    system.env["TERM"] = "xterm-256color";
    if (c.tabwidth) system.env["TABWIDTH"] = c.tabwidth;
    if (c.ts) system.env["TS"] = c.ts;
    if (c.vim) system.env["VIM_TABSTOP"] = c.vim;
    EXPECT_EQ(detect(system), c.want);
  }
}

TEST(TabDetectTest, EditorConfigInWorkingDirectory) {
  struct Case {
    std::string text;
    int want;
  };
  std::string kMiB;  // 1 MiB of comment lines
  while (kMiB.size() < (size_t{1} << 20)) kMiB += std::string(1023, '#') + "\n";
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
      // Only the first MiB is read: the file ends there, even within a line.
      {"[*]\n" + kMiB.substr(6) + "tab_width = 5\n", 0},
      {"[*]\n" + kMiB.substr(20) + "tab_width = 5\n", 5},
      {"[*]\n" + kMiB.substr(17) + "tab_width = 57\n", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    FakeSystem system;
    system.env["TERM"] = "dumb";
    system.files[In(kCwd, ".editorconfig")] = c.text;
    EXPECT_EQ(parseEditorConfig(system, In(kCwd, ".editorconfig")), c.want);
    EXPECT_EQ(detect(system), c.want);
  }
}

TEST(TabDetectTest, EditorConfigClimbsToParents) {
  struct Case {
    std::string cwd;
    std::map<std::string, std::string, std::less<>> files;
    std::set<std::string, std::less<>> others;  // names that are no regular file
    int want;
  };
  const std::string kRoot = "/home/user/.editorconfig";
  const Case cases[] = {
      {"/home/user/a/b",
       {{kRoot, "[*]\ntab_width = 5\n"},
        {"/home/user/a/.editorconfig", "root = true\n[Makefile]\ntab_width = 8\n"}},
       {},
       5},
      {"/home/user/a/b",
       {{kRoot, "[*]\ntab_width = 5\n"},
        {"/home/user/a/b/.editorconfig", "[*.rs]\ntab_width = 3\n"}},
       {},
       3},
      // The root's own file is never read.
      {"/home/user", {{"/.editorconfig", "[*]\ntab_width = 5\n"}}, {}, 0},
      {"/", {{"/.editorconfig", "[*]\ntab_width = 5\n"}}, {}, 0},
      // Anything but a regular file counts as absent (a FIFO, a device, a directory: see
      // base/system_test.cc for what counts), and the parent's file answers instead.
      {kCwd, {{kRoot, "[*]\ntab_width = 5\n"}}, {In(kCwd, ".editorconfig")}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cwd);
    FakeSystem system;
    system.cwd = c.cwd;
    system.files = c.files;
    system.others = c.others;
    EXPECT_EQ(editorConfigTabWidth(system), c.want);
  }
  // The climb is bounded: 64 directories, the working directory included, and 1 MiB read in
  // all, where the last file read is taken to end.
  std::string deep = "/top";
  for (int level = 1; level < 64; ++level) deep += "/d";
  const std::string answer = "[*]\ntab_width = 5\n";  // 18 bytes
  std::string comments;
  while (comments.size() < (size_t{1} << 20)) comments += std::string(1023, '#') + "\n";
  const Case bounded[] = {
      {deep, {{"/top/.editorconfig", answer}}, {}, 5},
      {deep + "/d", {{"/top/.editorconfig", answer}}, {}, 0},
      {"/home/user/a/b",
       {{"/home/user/a/b/.editorconfig", comments.substr(0, comments.size() - 18)},
        {"/home/user/a/.editorconfig", answer}},
       {},
       5},
      {"/home/user/a/b",
       {{"/home/user/a/b/.editorconfig", comments.substr(0, comments.size() - 16)},
        {"/home/user/a/.editorconfig", answer}},
       {},
       0},
  };
  for (const Case& c : bounded) {
    SCOPED_TRACE(c.cwd.size());
    FakeSystem system;
    system.cwd = c.cwd;
    system.files = c.files;
    EXPECT_EQ(editorConfigTabWidth(system), c.want);
  }
  FakeSystem none;
  none.cwd = std::nullopt;  // a deleted working directory
  none.files[In(kCwd, ".editorconfig")] = "[*]\ntab_width = 5\n";
  EXPECT_EQ(editorConfigTabWidth(none), 0);
  EXPECT_EQ(parseEditorConfig(none, "missing"), 0);
}

TEST(TabDetectTest, ProjectFilesInWorkingDirectoryOnly) {
  struct Case {
    std::set<std::string, std::less<>> files;   // regular files
    std::set<std::string, std::less<>> others;  // directories and the like
    int want;
  };
  const Case cases[] = {
      {{}, {}, 2},  // nothing here: the terminal decides
      {{In(kCwd, "package.json")}, {}, 4},
      {{In(kCwd, "Cargo.toml")}, {}, 4},
      {{In(kCwd, "main.rs")}, {}, 4},
      {{In(kCwd, ".x.py")}, {}, 4},
      {{}, {In(kCwd, "dir.go")}, 4},
      // A name ending otherwise, a file in a parent or a subfolder, do not count.
      {{In(kCwd, "main.rs.txt"), In(kParent, "package.json"), In(kCwd, "sub/main.go")}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.files) + testing::PrintToString(c.others));
    FakeSystem system;
    system.env["TERM"] = "vt52";
    for (const std::string& name : c.files) system.files[name] = "";
    system.others = c.others;
    EXPECT_EQ(projectHeuristic(system), c.want == 4 ? 4 : 0);
    EXPECT_EQ(detect(system), c.want);
  }
  // At most 10000 names are looked at: a source file listed after them is not seen.
  for (const int before : {9999, 10000}) {
    SCOPED_TRACE(before);
    FakeSystem crowded;
    for (int i = 0; i < before; ++i) crowded.files[In(kCwd, "n" + std::to_string(10000 + i))] = "";
    crowded.files[In(kCwd, "z.py")] = "";
    EXPECT_EQ(projectHeuristic(crowded), before < 10000 ? 4 : 0);
  }
  FakeSystem both;
  both.files[In(kCwd, ".editorconfig")] = "[*]\ntab_width = 6\n";
  both.files[In(kCwd, "go.sum")] = "";
  EXPECT_EQ(detect(both), 6);  // the editorconfig comes first
}

TEST(TabDetectTest, TerminalType) {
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
    FakeSystem system;
    if (c.term) system.env["TERM"] = c.term;
    EXPECT_EQ(detect(system), c.want);
    Tabinal fresh(system);
    EXPECT_EQ(fresh.Size(), c.want > 0 ? c.want : 8);
  }
}

TEST(TabDetectTest, DetectedOnceAndSharedAcrossThreads) {
  FakeSystem system;
  system.env["TABWIDTH"] = "4";
  Tabinal tabs(system);
  std::vector<int> seen(8);
  std::vector<std::thread> threads;
  for (int& out : seen) threads.emplace_back([&tabs, &out] { out = tabs.Size(); });
  for (std::thread& t : threads) t.join();
  for (int w : seen) EXPECT_EQ(w, 4);
  system.env["TABWIDTH"] = "6";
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
