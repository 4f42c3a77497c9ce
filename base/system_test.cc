/*
 * Checks RealSystem() against the operating system itself, with actual files, symlinks,
 * environment variables and a working directory. Every test gets its own directory from the
 * fixture, fills it with Write or std::filesystem calls if it needs entries, and leaves removal to
 * TearDown. The environment and the working directory belong to the whole process, not to the
 * fixture, so the test that changes them also puts them back.
 */
#include "base/system.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The real system in a fresh temporary directory.
class RealSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "system-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and `templ`
    // holds the real name only after it succeeds.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void Write(const char* name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  fs::path dir_;
};

// A name in a directory the user does not control may be anything: only a regular file (or a
// link to one) is read, so a FIFO (opening or reading it would wait for a writer), an endless
// device and a directory read as absent.
TEST_F(RealSystemTest, ReadFileReadsRegularFilesOnlyUpToTheLimit) {
  const System& system = RealSystem();
  Write("file", "[*]\ntab_width = 3\n");
  EXPECT_EQ(system.ReadFile(Path("file"), 1 << 20), "[*]\ntab_width = 3\n");
  // The limit cuts the content without failing: four bytes are exactly "[*]" and its line feed.
  EXPECT_EQ(system.ReadFile(Path("file"), 4), "[*]\n");
  fs::create_symlink("file", dir_ / "link");
  EXPECT_EQ(system.ReadFile(Path("link"), 1 << 20), "[*]\ntab_width = 3\n");
  const std::string big(10000, 'x');
  Write("big", big);
  EXPECT_EQ(system.ReadFile(Path("big"), 5000), big.substr(0, 5000));

  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero");
  fs::create_directory(dir_ / "dir");
  for (const char* name : {"fifo", "zero", "dir", "missing"}) {
    EXPECT_EQ(system.ReadFile(Path(name), 1 << 20), std::nullopt) << name;
    EXPECT_EQ(system.RegularFileSize(Path(name)), std::nullopt) << name;
  }
  // The size is that of the target, 4 + 14 bytes for the two lines, not the length of the link
  // itself.
  EXPECT_EQ(system.RegularFileSize(Path("link")), 18U);
  EXPECT_EQ(system.RegularFileSize(Path("big")), 10000U);
}

TEST_F(RealSystemTest, ExistsAndEntries) {
  const System& system = RealSystem();
  Write("main.rs", "");
  fs::create_directory(dir_ / "dir.go");
  fs::create_symlink("nowhere", dir_ / "go.mod");  // dangling: names nothing
  EXPECT_TRUE(system.Exists(Path("main.rs")));
  EXPECT_TRUE(system.Exists(Path("dir.go")));
  EXPECT_FALSE(system.Exists(Path("go.mod")));
  // The matcher keeps only a view of the suffix, which is fine for the string literals passed
  // below.
  auto ends = [](std::string_view suffix) {
    return [suffix](std::string_view name) {
      return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    };
  };
  EXPECT_TRUE(system.AnyEntry(dir_.string(), ends(".rs")));
  // Only the directory "dir.go" matches, so entries other than regular files count too.
  EXPECT_TRUE(system.AnyEntry(dir_.string(), ends(".go")));
  EXPECT_FALSE(system.AnyEntry(dir_.string(), ends(".py")));
  // An empty suffix matches every name, so false here can only come from the directory being
  // absent.
  EXPECT_FALSE(system.AnyEntry(Path("missing"), ends("")));
}

TEST_F(RealSystemTest, EnvironmentAndWorkingDirectory) {
  const System& system = RealSystem();
  ASSERT_EQ(setenv("QUORVANE_SYSTEM_TEST", "value", 1), 0);
  EXPECT_EQ(system.Getenv("QUORVANE_SYSTEM_TEST"), "value");
  ASSERT_EQ(unsetenv("QUORVANE_SYSTEM_TEST"), 0);
  EXPECT_EQ(system.Getenv("QUORVANE_SYSTEM_TEST"), "");
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  // The temporary directory may be reached through a symlink, while the system reports the
  // resolved path, hence canonical.
  EXPECT_EQ(system.WorkingDirectory(), fs::canonical(dir_).string());
  // Must run before TearDown, which deletes the directory the process would otherwise still be in.
  fs::current_path(old);
}

}  // namespace
}  // namespace quorvane
