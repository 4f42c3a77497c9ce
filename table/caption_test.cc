#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/internal/caption.h"
#include "table/table.h"
#include "table/testing/blueprints.h"

namespace quorvane::table {
namespace {

std::string Drawn(const Caption& caption) {
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithCaption(caption));
  t->Header({"name", "qty"});
  EXPECT_TRUE(t->Append({"apple", "7"}).ok());
  EXPECT_TRUE(t->Render().ok());
  return out->str();
}

const std::string kTable =
    "+-------+-----+\n"
    "| NAME  | QTY |\n"
    "+-------+-----+\n"
    "| apple | 7   |\n"
    "+-------+-----+\n";

TEST(CaptionTest, SixSpotsWrapAlignAndNeverWiden) {
  struct Case {
    const char* name;
    Caption caption;
    std::string above, below;
  };
  const std::vector<Case> cases = {
      {"spot 0 draws nothing", {"hidden", kCaptionNone, "", 0}, "", ""},
      {"empty text draws nothing", {"", kCaptionTopLeft, "", 0}, "", ""},
      {"top left", {"Stock", kCaptionTopLeft, "", 0}, "Stock          \n", ""},
      {"top center", {"Stock", kCaptionTopCenter, "", 0}, "     Stock     \n", ""},
      {"top right", {"Stock", kCaptionTopRight, "", 0}, "          Stock\n", ""},
      {"bottom left", {"Stock", kCaptionBottomLeft, "", 0}, "", "Stock          \n"},
      {"bottom center", {"Stock", kCaptionBottomCenter, "", 0}, "", "     Stock     \n"},
      {"bottom right", {"Stock", kCaptionBottomRight, "", 0}, "", "          Stock\n"},
      {"wrapped to the drawn width",
       {"stock on hand in december", kCaptionBottomLeft, "", 0},
       "",
       "stock on hand  \nin december    \n"},
      {"a narrower block, aligned inside it",
       {"ab cd", kCaptionTopRight, "left", 3},
       "            ab \n            cd \n",
       ""},
      {"a wider Width is the drawn width",
       {"x", kCaptionTopLeft, "right", 99},
       "              x\n",
       ""},
      {"a word wider than the table is cut",
       {"abcdefghijklmnopqrstuvwxyz", kCaptionTopLeft, "", 0},
       "abcdefghijklmno\n",
       ""},
      {"CJK text wraps by display width",
       {"货币 兑换 牌价 表格", kCaptionTopCenter, "", 0},
       " 货币 兑换 牌价\n      表格     \n",
       ""},
      {"line feeds start paragraphs",
       {"a\nb", kCaptionBottomRight, "", 0},
       "",
       "              a\n              b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Drawn(c.caption), c.above + kTable + c.below);
  }
}

TEST(CaptionTest, EscapeSequencesTakeNoWidth) {
  const std::string text = "\x1b[1mbold\x1b[0m";
  EXPECT_EQ(internal::CaptionLines({text, kCaptionTopRight, "", 0}, 6), "  " + text + "\n");
  EXPECT_EQ(internal::CaptionLines({text, kCaptionTopRight, "", 0}, 0), "");
}

}  // namespace
}  // namespace quorvane::table
