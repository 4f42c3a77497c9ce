// Every drawn line of a table is equally wide and holds its escape sequences whole, with every
// link closed on the line that opened it, whatever mix of footer, caption, streaming, wide
// characters, colours and links, line feeds, merged cells, wrap mode, fitting, grapheme mode and
// glyph set it has.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"
#include "table/table.h"
#include "table/testing/sequences.h"
#include "table/width/cell_width.h"
#include "table/width/grapheme.h"

namespace quorvane::table {
namespace {

using Cells = std::vector<std::string>;

const std::vector<std::string> kWords = {"a",           "bb",
                                         "ccc dd",      "茶叶",
                                         "现汇 买入价", "\x1b[31mred\x1b[0m",
                                         "two\nlines",  "ｆｕｌｌ",
                                         "x y z w",     "long-word-without-breaks",
                                         "\x1b]8;;https://e.com\x1b\\link text here\x1b]8;;\x1b\\",
                                         "🇨🇳🇯🇵 flags"};

struct RandomTable {
  int style = 1;
  Cells header;
  std::vector<Cells> rows;
  Cells footer;
  Caption caption;
  Merge merge[3] = {kMergeNone, kMergeNone, kMergeNone};  // header, rows, footer
  bool compact = false;
  bool betweenRows = false;
  Wrap wrap = kWrapNormal;  // the rows' wrap mode
  int fit = 0;             // WithFitWidth's width in batch mode, 0 for none
  bool grapheme = false;
};

RandomTable Make(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto cells = [&](int n) {
    Cells c;
    for (int i = 0; i < n; ++i) c.push_back(kWords[static_cast<size_t>(pick(kWords.size()))]);
    return c;
  };
  RandomTable t;
  t.style = 1 + pick(render::kStyleCount);
  const int cols = 1 + pick(4);
  // A header of non-empty cells: a column the glyph set's corners are wider than cannot be
  // drawn evenly by the line renderer, whatever this feature mix does.
  t.header = cells(cols);
  for (int r = pick(5); r > 0; --r) {
    t.rows.push_back(cells(1 + pick(cols)));
    // Repeat the cell above or to the left now and then, so that merging has spans to draw.
    Cells& row = t.rows.back();
    for (size_t c = 0; c < row.size(); ++c) {
      const int from = pick(3);
      if (from == 1 && c > 0) row[c] = row[c - 1];
      if (from == 2 && t.rows.size() > 1 && c < t.rows[t.rows.size() - 2].size()) {
        row[c] = t.rows[t.rows.size() - 2][c];
      }
    }
  }
  if (pick(2) > 0) t.footer = cells(cols);
  if (pick(2) > 0) t.caption = {"a caption with 中文 words", static_cast<CaptionSpot>(1 + pick(6)), "", pick(3) * 7};
  if (pick(2) > 0) {
    for (Merge& m : t.merge) m = static_cast<Merge>(pick(5));
    if (pick(2) > 0) t.header[static_cast<size_t>(pick(cols))] = t.header.front();
    if (!t.footer.empty()) t.footer.back() = t.footer.front();
  }
  t.compact = pick(2) > 0;
  t.betweenRows = pick(2) > 0;
  t.wrap = static_cast<Wrap>(pick(4));
  if (pick(2) > 0) t.fit = 30 + pick(40);
  t.grapheme = pick(2) > 0;
  return t;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

std::string Draw(const RandomTable& rt, bool streaming, Status& status) {
  auto out = std::make_shared<render::BufferWriter>();
  render::Rendition r;
  r.Symbols = render::NewSymbols(rt.style);
  if (rt.betweenRows) r.Settings.Separators.BetweenRows = State::kOn;
  Config cfg;
  cfg.Stream.Enable = streaming;
  cfg.Header.Merging.Mode = rt.merge[0];
  cfg.Row.Merging.Mode = rt.merge[1];
  cfg.Footer.Merging.Mode = rt.merge[2];
  cfg.Behavior.Compact.Merge = rt.compact ? State::kOn : State::kOff;
  cfg.Row.Formatting.AutoWrap = rt.wrap;
  cfg.Row.ColMaxWidths.Global = rt.wrap == kWrapNone ? 0 : 12;
  auto t = NewTable(out, WithRenderer(render::NewBlueprint(r)), WithConfig(cfg),
                    WithCaption(rt.caption), WithGraphemeWidth(rt.grapheme));
  if (!streaming && rt.fit > 0) t->Options(WithFitWidth(rt.fit));
  if (!rt.header.empty()) t->Header(rt.header);
  // A stream refuses a row, header or footer holding a character wider than its column instead
  // of drawing it cut; what it draws is still checked.
  const auto refusedCharacter = [&](const Status& s) {
    return streaming && !s.ok() && s.error().message().find(" holds a character ") != std::string::npos;
  };
  status = streaming ? t->Start() : OkStatus();
  if (refusedCharacter(status)) return "";
  for (const Cells& row : rt.rows) {
    if (!status.ok()) break;
    status = t->Append(row);
    if (refusedCharacter(status)) status = OkStatus();  // the row is left out; the stream goes on
  }
  if (!rt.footer.empty()) t->Footer(rt.footer);
  if (status.ok()) status = streaming ? t->Close() : t->Render();
  if (refusedCharacter(status)) status = OkStatus();
  // A fit below the narrowest table the style can draw is refused, as documented.
  if (!status.ok() && status.error().message().find("the narrowest table") != std::string::npos) {
    status = OkStatus();
    return "";
  }
  return out->str();
}

TEST(FeaturesPropertyTest, EveryDrawnLineIsEquallyWide) {
  std::mt19937 rng(19);
  for (int i = 0; i < 300; ++i) {
    const RandomTable rt = Make(rng);
    const bool merging = rt.merge[0] != kMergeNone || rt.merge[1] != kMergeNone ||
                         rt.merge[2] != kMergeNone || rt.compact;
    for (bool streaming : {false, true}) {
      if (streaming && merging) continue;  // streaming refuses merging
      SCOPED_TRACE("table " + std::to_string(i) + (streaming ? " streamed" : " batch") + " style " +
                   std::to_string(rt.style));
      Status status = OkStatus();
      const std::string text = Draw(rt, streaming, status);
      ASSERT_TRUE(status.ok()) << status.error().message();
      const auto lines = Lines(text);
      const width::ScopedGraphemeMode measured(rt.grapheme);  // measure as the table did
      for (const std::string& line : lines) {
        EXPECT_EQ(width::CellWidth(line), width::CellWidth(lines.front())) << text;
        testing::ExpectSequencesWhole(line, text);
      }
    }
  }
}

}  // namespace
}  // namespace quorvane::table
