// Merged cells: every merge mode against every section, the column restriction, compact spans,
// and the crossings around spans in every glyph set.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"
#include "table/table.h"
#include "table/width/cell_width.h"

namespace quorvane::table {
namespace {

using Cells = std::vector<std::string>;

// An empty header or footer leaves that section out of the table, since Draw then skips the call
// that would set it.
struct Drawing {
  Cells header;
  std::vector<Cells> rows;
  Cells footer;
};

// Runs one drawing through a new table into a memory buffer and returns the text. A failed append
// or render is recorded as a test failure without stopping, so the caller still gets whatever was
// written.
std::string Draw(const Config& cfg, const Drawing& d, int style = render::kStyleLight) {
  auto out = std::make_shared<render::BufferWriter>();
  render::Rendition r;
  r.Symbols = render::NewSymbols(style);
  // Rules between rows make vertical spans visible: a joined cell leaves a gap in the rule, where
  // two equal but separate cells have a line between them.
  r.Settings.Separators.BetweenRows = State::kOn;
  auto t = NewTable(out, WithRenderer(render::NewBlueprint(r)), WithConfig(cfg));
  if (!d.header.empty()) t->Header(d.header);
  for (const Cells& row : d.rows) EXPECT_TRUE(t->Append(row).ok());
  if (!d.footer.empty()) t->Footer(d.footer);
  const Status s = t->Render();
  // The streamed message is evaluated only when the check fails, so error() is read only from a
  // failed status.
  EXPECT_TRUE(s.ok()) << s.error().message();
  return out->str();
}

// Twelve bytes that take three columns on screen, so a width counted in bytes would show up as a
// column that is too wide.
const std::string kRed = "\x1b[31mred\x1b[0m";

// The drawing with the escape sequences spelled out, so that expectations stay readable.
std::string Readable(std::string text) {
  // Searching again from the front comes to an end because the replacement holds no escape
  // sequence. It spells three columns with five characters, so an expected line looks two
  // characters too long for each {red} in it.
  for (size_t at; (at = text.find(kRed)) != std::string::npos;)
    text.replace(at, kRed.size(), "{red}");
  return text;
}

// Equal cells everywhere: a header and a footer with a repeated pair, rows with a repeated
// column and a repeated pair, in CJK and with escape sequences.
const Drawing kSample = {{"名称", "名称", "n"},
                         {{"茶叶", "a", "a"}, {"茶叶", kRed, kRed}, {"x", kRed, "b"}},
                         {"sum", "sum", "3"}};

// `set` changes a default Config, and `want` is the drawing as Readable returns it, with {red} in
// place of the escapes.
struct Case {
  const char* name;
  std::function<void(Config&)> set;
  std::string want;
};

TEST(MergeTest, EveryModeAgainstEverySection) {
  // The baseline for the widths below: 名称 and 茶叶 take four columns plus two of padding, which
  // gives 6 and 6, and red gives the last column 3 + 2 = 5.
  const std::string plain =
      "┌──────┬──────┬─────┐\n"
      "│ 名称 │ 名称 │  N  │\n"
      "├──────┼──────┼─────┤\n"
      "│ 茶叶 │ a    │ a   │\n"
      "├──────┼──────┼─────┤\n"
      "│ 茶叶 │ {red}  │ {red} │\n"
      "├──────┼──────┼─────┤\n"
      "│ x    │ {red}  │ b   │\n"
      "├──────┼──────┼─────┤\n"
      "│  sum │  sum │   3 │\n"
      "└──────┴──────┴─────┘\n";
  // Blanked cells no longer widen their column. A horizontal header blanks the second 名称, so
  // column 1 falls from 6 to the 5 that red needs; horizontal rows blank the second red, so column
  // 2 falls from 5 to 3. With both modes in rows, the last row's red stays apart from the red
  // above it, because that one lies in a two-column span and this one does not. Hierarchical rows
  // keep those two apart because 茶叶 and x differ to their left.
  const std::vector<Case> cases = {
      {"off", [](Config&) {}, plain},
      // The header and the footer are one row each: vertical merging leaves them as they are.
      {"vertical header", [](Config& c) { c.Header.Merging.Mode = kMergeVertical; }, plain},
      {"vertical footer", [](Config& c) { c.Footer.Merging.Mode = kMergeVertical; }, plain},
      {"hierarchical footer", [](Config& c) { c.Footer.Merging.Mode = kMergeHierarchical; }, plain},
      {"vertical rows", [](Config& c) { c.Row.Merging.Mode = kMergeVertical; },
       "┌──────┬──────┬─────┐\n"
       "│ 名称 │ 名称 │  N  │\n"
       "├──────┼──────┼─────┤\n"
       "│ 茶叶 │ a    │ a   │\n"
       "│      ├──────┼─────┤\n"
       "│      │ {red}  │ {red} │\n"
       "├──────┤      ├─────┤\n"
       "│ x    │      │ b   │\n"
       "├──────┼──────┼─────┤\n"
       "│  sum │  sum │   3 │\n"
       "└──────┴──────┴─────┘\n"},
      {"horizontal header", [](Config& c) { c.Header.Merging.Mode = kMergeHorizontal; },
       "┌────────────┬─────┐\n"
       "│    名称    │  N  │\n"
       "├──────┬─────┼─────┤\n"
       "│ 茶叶 │ a   │ a   │\n"
       "├──────┼─────┼─────┤\n"
       "│ 茶叶 │ {red} │ {red} │\n"
       "├──────┼─────┼─────┤\n"
       "│ x    │ {red} │ b   │\n"
       "├──────┼─────┼─────┤\n"
       "│  sum │ sum │   3 │\n"
       "└──────┴─────┴─────┘\n"},
      {"horizontal rows", [](Config& c) { c.Row.Merging.Mode = kMergeHorizontal; },
       "┌──────┬──────┬───┐\n"
       "│ 名称 │ 名称 │ N │\n"
       "├──────┼──────┴───┤\n"
       "│ 茶叶 │ a        │\n"
       "├──────┼──────────┤\n"
       "│ 茶叶 │ {red}      │\n"
       "├──────┼──────┬───┤\n"
       "│ x    │ {red}  │ b │\n"
       "├──────┼──────┼───┤\n"
       "│  sum │  sum │ 3 │\n"
       "└──────┴──────┴───┘\n"},
      {"horizontal footer, older field",
       [](Config& c) { c.Footer.Formatting.MergeMode = kMergeHorizontal; },
       "┌──────┬──────┬─────┐\n"
       "│ 名称 │ 名称 │  N  │\n"
       "├──────┼──────┼─────┤\n"
       "│ 茶叶 │ a    │ a   │\n"
       "├──────┼──────┼─────┤\n"
       "│ 茶叶 │ {red}  │ {red} │\n"
       "├──────┼──────┼─────┤\n"
       "│ x    │ {red}  │ b   │\n"
       "├──────┴──────┼─────┤\n"
       "│         sum │   3 │\n"
       "└─────────────┴─────┘\n"},
      {"both in rows", [](Config& c) { c.Row.Merging.Mode = kMergeBoth; },
       "┌──────┬──────┬───┐\n"
       "│ 名称 │ 名称 │ N │\n"
       "├──────┼──────┴───┤\n"
       "│ 茶叶 │ a        │\n"
       "│      ├──────────┤\n"
       "│      │ {red}      │\n"
       "├──────┼──────┬───┤\n"
       "│ x    │ {red}  │ b │\n"
       "├──────┼──────┼───┤\n"
       "│  sum │  sum │ 3 │\n"
       "└──────┴──────┴───┘\n"},
      {"hierarchical rows", [](Config& c) { c.Row.Merging.Mode = kMergeHierarchical; },
       "┌──────┬──────┬─────┐\n"
       "│ 名称 │ 名称 │  N  │\n"
       "├──────┼──────┼─────┤\n"
       "│ 茶叶 │ a    │ a   │\n"
       "│      ├──────┼─────┤\n"
       "│      │ {red}  │ {red} │\n"
       "├──────┼──────┼─────┤\n"
       "│ x    │ {red}  │ b   │\n"
       "├──────┼──────┼─────┤\n"
       "│  sum │  sum │   3 │\n"
       "└──────┴──────┴─────┘\n"},
      {"vertical rows, column 1 only",
       [](Config& c) {
         c.Row.Merging.Mode = kMergeVertical;
         // The 茶叶 pair in column 0 is unmarked and stays two cells, while the two reds in column 1
         // still join.
         c.Row.Merging.ByColumnIndex = Mapper<bool>{{1, true}};
       },

       "┌──────┬──────┬─────┐\n"
       "│ 名称 │ 名称 │  N  │\n"
       "├──────┼──────┼─────┤\n"
       "│ 茶叶 │ a    │ a   │\n"
       "├──────┼──────┼─────┤\n"
       "│ 茶叶 │ {red}  │ {red} │\n"
       "├──────┤      ├─────┤\n"
       "│ x    │      │ b   │\n"
       "├──────┼──────┼─────┤\n"
       "│  sum │  sum │   3 │\n"
       "└──────┴──────┴─────┘\n"},
      {"both everywhere, compact",
       [](Config& c) {
         c.Header.Merging.Mode = kMergeBoth;
         c.Row.Merging.Mode = kMergeBoth;
         c.Footer.Merging.Mode = kMergeBoth;
         // Compact spans are measured after the single cells and widen their columns only if these
         // are too narrow together. None is here: the header span needs 6 and has 6 + 1 + 5 = 12,
         // and the red one needs 5 and has 5 + 1 + 3 = 9.
         c.Behavior.Compact.Merge = State::kOn;
       },

       "┌────────────┬───┐\n"
       "│    名称    │ N │\n"
       "├──────┬─────┴───┤\n"
       "│ 茶叶 │ a       │\n"
       "│      ├─────────┤\n"
       "│      │ {red}     │\n"
       "├──────┼─────┬───┤\n"
       "│ x    │ {red} │ b │\n"
       "├──────┴─────┼───┤\n"
       "│        sum │ 3 │\n"
       "└────────────┴───┘\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Config for each case keeps the merge modes of one case out of the next.
    Config cfg;
    c.set(cfg);
    const std::string got = Readable(Draw(cfg, kSample));
    EXPECT_EQ(got, c.want);
  }
}

// Only the marked rows merge, whether WithMergeRows comes before or after WithConfig.
TEST(MergeTest, MergeRowsRestrictsVerticalMerging) {
  Config cfg;
  cfg.Row.Merging.Mode = kMergeVertical;
  // Equal text in every row leaves the marks alone to decide what joins.
  const std::vector<Cells> rows = {{"a"}, {"a"}, {"a"}, {"a"}};
  // Applies the options to a new table in the order given, so the two orders can be compared.
  auto draw = [&](auto... options) {
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, options...);
    for (const Cells& row : rows) EXPECT_TRUE(t->Append(row).ok());
    EXPECT_TRUE(t->Render().ok());
    return out->str();
  };
  // Row 1 joins row 0 because both are marked. Row 2 is unmarked, and row 3 has an unmarked row
  // above it, so both draw their own text. With no rules between rows, the span shows only as a
  // blank second line.
  const Mapper<bool> marks = {{0, true}, {1, true}, {3, true}};
  EXPECT_EQ(draw(WithConfig(cfg), WithMergeRows(marks)),
            "┌───┐\n"
            "│ a │\n"
            "│   │\n"
            "│ a │\n"
            "│ a │\n"
            "└───┘\n");
  // WithMergeRows writes its marks into the row section of the config, which WithConfig also
  // supplies; equal drawings show that the marks survive a later WithConfig.
  EXPECT_EQ(draw(WithMergeRows(marks), WithConfig(cfg)), draw(WithConfig(cfg), WithMergeRows(marks)));
}

// Every crossing around spans in every glyph set: the drawing in the light set, with each of its
// glyphs swapped for the set's own, wherever the set's glyphs are all as wide as its column line
// (other sets fall back to plainer joints); every line equally wide in all of them.
TEST(MergeTest, CrossingsAroundSpansInEveryGlyphSet) {
  Config cfg;
  cfg.Header.Merging.Mode = kMergeHorizontal;
  cfg.Row.Merging.Mode = kMergeBoth;
  cfg.Footer.Merging.Mode = kMergeHorizontal;
  // The spans overlap like bricks to bring out different joints: `a` and the last `c` run down
  // rows 0 and 1, `d` runs down rows 1 and 2, and `b`, the lower `e` and `t` run across. The two
  // `e` cells in column 2 stay apart, since only the lower one belongs to a horizontal span.
  const Drawing d = {{"h", "h", "i", "j"},
                     {{"a", "b", "b", "c"}, {"a", "d", "e", "c"}, {"f", "d", "e", "e"}},
                     {"s", "t", "t", "t"}};
  // Checked against a literal first, because the expectations for the other sets are derived from
  // this drawing.
  const std::string light = Draw(cfg, d);
  EXPECT_EQ(light,
            "┌───────┬───┬───┐\n"
            "│   H   │ I │ J │\n"
            "├───┬───┴───┼───┤\n"
            "│ a │ b     │ c │\n"
            "│   ├───┬───┤   │\n"
            "│   │ d │ e │   │\n"
            "├───┤   ├───┴───┤\n"
            "│ f │   │ e     │\n"
            "├───┼───┴───────┤\n"
            "│ s │         t │\n"
            "└───┴───────────┘\n");
  using Glyph = std::string_view (render::Symbols::*)() const;
  // No glyph here is a prefix of another, so the order of the pairs does not affect the matching
  // below.
  const std::pair<std::string_view, Glyph> glyphs[] = {
      {"┌", &render::Symbols::TopLeft},     {"┬", &render::Symbols::TopMid},
      {"┐", &render::Symbols::TopRight},    {"├", &render::Symbols::MidLeft},
      {"┼", &render::Symbols::Center},      {"┤", &render::Symbols::MidRight},
      {"└", &render::Symbols::BottomLeft},  {"┴", &render::Symbols::BottomMid},
      {"┘", &render::Symbols::BottomRight}, {"─", &render::Symbols::Row},
      {"│", &render::Symbols::Column}};
  int swapped = 0;
  for (int style = 1; style <= render::kStyleCount; ++style) {
    const auto symbols = render::NewSymbols(style);
    SCOPED_TRACE(std::string(symbols->Name()));
    const std::string got = Draw(cfg, d, style);
    // -1 means no line measured yet; the first line then sets the width for the rest.
    int first = -1;
    for (size_t start = 0; start < got.size();) {
      // Relies on every line, the last included, ending in a newline: npos + 1 would wrap to 0 and
      // start the scan over.
      const size_t nl = got.find('\n', start);
      const int w = width::CellWidth(std::string_view(got).substr(start, nl - start));
      if (first < 0) first = w;
      EXPECT_EQ(w, first) << got;
      start = nl + 1;
    }
    const int column = width::CellWidth(symbols->Column());
    // Swapping glyph for glyph keeps the layout only if each is one column wide. Sets that fail
    // this have had their line widths checked above and skip the exact comparison.
    bool even = column == 1;
    for (const auto& g : glyphs) even = even && width::CellWidth(((*symbols).*g.second)()) == 1;
    if (!even) continue;
    ++swapped;
    std::string want;
    // Walks the light drawing by bytes: a matched glyph advances by its whole UTF-8 length, and
    // anything else, such as cell text, spaces and newlines, is copied one byte at a time.
    for (size_t i = 0; i < light.size();) {
      bool hit = false;
      for (const auto& [glyph, of] : glyphs) {
        if (light.compare(i, glyph.size(), glyph) == 0) {
          want += ((*symbols).*of)();
          i += glyph.size();
          hit = true;
          break;
        }
      }
      if (!hit) want += light[i++];
    }
    EXPECT_EQ(got, want);
  }
  // Keeps the exact comparison from being skipped unnoticed: at least 21 sets must have reached
  // it.
  EXPECT_GT(swapped, 20);
}

}  // namespace
}  // namespace quorvane::table
