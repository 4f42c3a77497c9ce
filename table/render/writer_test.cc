#include "table/render/writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

}  // namespace
}  // namespace quorvane::table::render
