/*
 * Checks how writers report failure and how WriteLines splits text into calls. A string stream is
 * put into a failed state by hand, and a recording writer that fails from its third call shows
 * where splitting stops.
 */
#include "table/render/writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quorvane::table::render {
namespace {

TEST(WriterTest, OstreamWriterReportsAFailedStream) {
  std::ostringstream out;
  OstreamWriter w(out);
  EXPECT_TRUE(w.Write("line\n").ok());
  EXPECT_EQ(out.str(), "line\n");
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(w.Write("more").ok());
}

// Records each write; the third and later fail.
class ThirdFails : public Writer {
 public:
  Status Write(std::string_view data) override {
    // Recorded before the outcome is chosen, so the failing write is in the list too: in the last
    // case "b\n" is the third call and fails, and "c\n" is never tried.
    calls.emplace_back(data);
    return calls.size() < 3 ? OkStatus() : Error(ErrorKind::kWrite, "disk full");
  }
  std::vector<std::string> calls;
};

TEST(WriterTest, WriteLinesWritesOneLinePerCallUntilAFailure) {
  const struct {
    std::string text;
    std::vector<std::string> calls;
    bool ok;
  } cases[] = {
      {"", {}, true},
      {"a\n", {"a\n"}, true},
      {"a\nb", {"a\n", "b"}, true},
      {"a\n\nb\nc\n", {"a\n", "\n", "b\n"}, false},
  };
  for (const auto& c : cases) {
    // A new writer for each case, as the failure depends on the number of calls so far.
    ThirdFails w;
    EXPECT_EQ(WriteLines(w, c.text).ok(), c.ok) << c.text;
    EXPECT_EQ(w.calls, c.calls) << c.text;
  }
}

}  // namespace
}  // namespace quorvane::table::render
