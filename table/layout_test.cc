// Column widths under every width rule together with merged cells: each case once drew a table
// wider than its rule, text squeezed into one column of a wider span, or a setting that did
// nothing; now the table keeps the rule, lays a span's text over the whole span, or is refused
// with an error naming the setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "table/render/writer.h"
#include "table/table.h"
#include "table/testing/blueprints.h"
#include "table/width/cell_width.h"

namespace quorvane::table {
namespace {

using Cells = std::vector<std::string>;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

struct Drawn {
  Status status;
  std::string text;
};

Drawn Draw(const Config& cfg, const Cells& header, const std::vector<Cells>& rows,
           std::vector<Option> extra = {}) {
  auto out = std::make_shared<render::BufferWriter>();
  std::vector<Option> options = {WithRenderer(testing::AsciiBlueprint()), WithConfig(cfg)};
  options.insert(options.end(), extra.begin(), extra.end());
  auto t = NewTable(out, std::span<const Option>(options));
  t->Header(header);
  for (const Cells& r : rows) EXPECT_TRUE(t->Append(r).ok());
  Status s = t->Render();
  return {s, out->str()};
}

// A title merged over the two number columns, and numbers that must never be broken.
const Cells kHeader = {"Region", "Units sold in the first quarter",
                       "Units sold in the first quarter", "Note"};
const std::vector<Cells> kRows = {{"North", "130", "492", "a long note about the region"},
                                  {"South", "7", "1 024", "short"}};

// Every width rule keeps its width with a title merged over two columns, compact or not, and
// the numbers under the title stay whole. The rules decided when drawing (Widths.Global,
// WithFitWidth) lay the title over its whole span: with a header that wraps, every word of it
// is drawn whole.
TEST(LayoutTest, MergedSpansKeepEveryWidthRule) {
  struct Case {
    const char* name;
    void (*set)(Config&);
    std::vector<Option> extra;
    int widest;       // the widest a drawn line may be, borders included
    bool titleWhole;  // the title's words are drawn whole over its span
  };
  const std::vector<Case> cases = {
      {"Widths.Global 40", [](Config& c) { c.Widths.Global = 40; }, {}, 42, true},
      {"Widths.Global 50, compact",
       [](Config& c) {
         c.Widths.Global = 50;
         c.Behavior.Compact.Merge = State::kOn;
       },
       {},
       52,
       true},
      {"Widths.Global 40, compact",
       [](Config& c) {
         c.Widths.Global = 40;
         c.Behavior.Compact.Merge = State::kOn;
       },
       {},
       42,
       true},
      {"WithFitWidth 50, compact", [](Config& c) { c.Behavior.Compact.Merge = State::kOn; },
       {WithFitWidth(50)}, 50, true},
      {"WithFitWidth 45", [](Config&) {}, {WithFitWidth(45)}, 45, true},
      // Content limits act when the header is given, before its spans are known.
      {"Widths.PerColumn", [](Config& c) { c.Widths.PerColumn = {{1, 7}, {2, 7}}; }, {}, 80, false},
      {"MaxWidth", [](Config& c) { c.MaxWidth = 60; }, {}, 80, false},
  };
  for (const bool wraps : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (wraps ? ", header wraps" : ""));
      Config cfg;
      cfg.Header.Formatting.MergeMode = kMergeHorizontal;
      if (wraps) cfg.Header.Formatting.AutoWrap = kWrapNormal;
      c.set(cfg);
      const Drawn d = Draw(cfg, kHeader, kRows, c.extra);
      ASSERT_TRUE(d.status.ok()) << d.status.error().message();
      const std::vector<std::string> lines = Lines(d.text);
      for (const std::string& line : lines) {
        EXPECT_EQ(width::CellWidth(line), width::CellWidth(lines.front())) << d.text;
        EXPECT_LE(width::CellWidth(line), c.widest) << d.text;
      }
      for (const char* whole : {" 130 ", " 492 ", " 7 ", " 1 024 "}) {
        EXPECT_NE(d.text.find(whole), std::string::npos) << whole << "\n" << d.text;
      }
      if (!wraps || !c.titleWhole) continue;
      for (const char* word : {"UNITS", "SOLD", "FIRST", "QUARTER"}) {
        EXPECT_NE(d.text.find(word), std::string::npos) << word << "\n" << d.text;
      }
    }
  }
}

// A content limit so small that no column can hold text would be no limit at all; it is refused,
// naming the field.
TEST(LayoutTest, MaxWidthBelowWhatColumnsNeedIsRefused) {
  struct Case {
    int maxWidth;
    bool ok;
  };
  // Four columns with one blank of padding on each side: each needs 3.
  for (const Case c : {Case{11, false}, Case{4, false}, Case{12, true}, Case{200, true}}) {
    SCOPED_TRACE(c.maxWidth);
    Config cfg;
    cfg.MaxWidth = c.maxWidth;
    const Drawn d = Draw(cfg, {"a", "b", "c", "d"}, {{"1", "2", "3", "4"}});
    EXPECT_EQ(d.status.ok(), c.ok) << d.text;
    if (!d.status.ok()) {
      EXPECT_NE(d.status.error().message().find("MaxWidth"), std::string::npos)
          << d.status.error().message();
      EXPECT_EQ(d.text, "");
    }
  }
}

}  // namespace
}  // namespace quorvane::table
