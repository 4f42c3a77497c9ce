#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/internal/caption.h"
#include "table/table.h"
#include "table/testing/blueprints.h"
#include "table/testing/sequences.h"
#include "table/width/cell_width.h"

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
      {"a word wider than the table is broken between characters, nothing lost",
       {"abcdefghijklmnopqrstuvwxyz", kCaptionTopLeft, "", 0},
       "abcdefghijklmno\npqrstuvwxyz    \n",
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

// Records each write; refuses the write numbered `failAt` (from 1) and every one after it.
class CallsWriter : public render::Writer {
 public:
  explicit CallsWriter(size_t failAt = 0) : failAt_(failAt) {}
  Status Write(std::string_view data) override {
    calls.emplace_back(data);
    if (failAt_ > 0 && calls.size() >= failAt_) return Error(ErrorKind::kWrite, "disk full");
    return OkStatus();
  }
  std::vector<std::string> calls;

 private:
  size_t failAt_;
};

// A captioned table reaches the writer one whole line per write, as a table without one does,
// batch or streamed, and the first failed write ends it.
TEST(CaptionTest, WrittenOneLinePerCall) {
  for (CaptionSpot spot : {kCaptionTopLeft, kCaptionBottomRight}) {
    for (bool streaming : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(spot)) + (streaming ? " streamed" : " batch"));
      Config cfg;
      cfg.Stream.Enable = streaming;
      auto out = std::make_shared<CallsWriter>();
      auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(cfg),
                        WithCaption({"stock on hand in december", spot, "", 0}));
      t->Header({"name", "qty"});
      if (streaming) {
        ASSERT_TRUE(t->Start().ok());
      }
      ASSERT_TRUE(t->Append({"apple", "7"}).ok());
      ASSERT_TRUE((streaming ? t->Close() : t->Render()).ok());
      ASSERT_GE(out->calls.size(), 7u);  // the caption's two lines and the table's five or more
      for (const std::string& call : out->calls) {
        EXPECT_EQ(call.find('\n'), call.size() - 1) << call;
      }
    }
  }
  auto out = std::make_shared<CallsWriter>(2);
  auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()),
                    WithCaption({"stock on hand in december", kCaptionTopLeft, "", 0}));
  t->Header({"name", "qty"});
  ASSERT_TRUE(t->Append({"apple", "7"}).ok());
  const Status s = t->Render();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(out->calls.size(), 2u);
}

TEST(CaptionTest, EscapeSequencesTakeNoWidth) {
  const std::string text = "\x1b[1mbold\x1b[0m";
  EXPECT_EQ(internal::CaptionLines({text, kCaptionTopRight, "", 0}, 6), "  " + text + "\n");
  EXPECT_EQ(internal::CaptionLines({text, kCaptionTopRight, "", 0}, 0), "");
}


// A caption's text is prepared as a cell's is: a colour or link that goes on over a line's end,
// wrapped or at a line feed, is closed there (a link by its own closing sequence) and opened
// again on the next line, and a word too wide is broken between clusters, never inside a
// sequence. A block narrower than a character is widened to it. No text is lost.
TEST(CaptionTest, PreparedAsACellIs) {
  const std::string open = "\x1b]8;;https://e.com/a\x1b\\";
  const std::string close = "\x1b]8;;\x1b\\";
  struct Case {
    const char* name;
    Caption caption;
    int drawnWidth;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"a link wrapped over two lines",
       {open + "invoice 1042" + close, kCaptionTopLeft, "", 0},
       9,
       open + "invoice" + close + "  \n" + open + "1042" + close + "     \n"},
      {"a link broken inside its word",
       {open + "supercalifragilistic" + close, kCaptionTopLeft, "", 0},
       8,
       open + "supercal" + close + "\n" + open + "ifragili" + close + "\n" + open + "stic" + close +
           "    \n"},
      {"a colour over a line feed",
       {"\x1b[31mred\nstill\x1b[0m", kCaptionTopRight, "", 0},
       6,
       "   \x1b[31mred\x1b[0m\n \x1b[31mstill\x1b[0m\n"},
      {"a character wider than Width",
       {"中文 ab", kCaptionTopLeft, "", 1},
       6,
       "中    \n文    \nab    \n"},
      {"a character wider than the table stays the table's width",
       {"中", kCaptionTopLeft, "", 0},
       1,
       " \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string drawn = internal::CaptionLines(c.caption, c.drawnWidth);
    EXPECT_EQ(drawn, c.want);
    for (size_t start = 0; start < drawn.size();) {
      const size_t end = drawn.find('\n', start);
      const std::string line = drawn.substr(start, end - start);
      testing::ExpectSequencesWhole(line, drawn);
      EXPECT_EQ(width::CellWidth(line), c.drawnWidth) << drawn;
      start = end + 1;
    }
  }
}

// A stream draws its caption above at Start and below at Close as the batch table draws it.
TEST(CaptionTest, StreamedAsBatch) {
  for (CaptionSpot spot : {kCaptionTopCenter, kCaptionBottomRight}) {
    SCOPED_TRACE(static_cast<int>(spot));
    const Caption caption{"stock of pears in december", spot, "", 9};
    std::string drawn[2];
    for (bool streaming : {false, true}) {
      Config cfg;
      cfg.Stream.Enable = streaming;
      auto out = std::make_shared<render::BufferWriter>();
      auto t = NewTable(out, WithConfig(cfg), WithCaption(caption));
      t->Header({"name", "qty"});
      if (streaming) {
        ASSERT_TRUE(t->Start().ok());
      }
      ASSERT_TRUE(t->Append({"pear", "7"}).ok());
      ASSERT_TRUE((streaming ? t->Close() : t->Render()).ok());
      drawn[streaming ? 1 : 0] = out->str();
    }
    EXPECT_NE(drawn[0].find("december"), std::string::npos) << drawn[0];
    EXPECT_EQ(drawn[1], drawn[0]);
  }
}

}  // namespace
}  // namespace quorvane::table
