// Draws one sample table in every border style (or in the styles named by number on the command
// line), so that a person can compare them.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/render/blueprint.h"
#include "table/render/writer.h"
#include "table/width/width.h"

namespace {

using quorvane::table::Padding;
using namespace quorvane::table::render;

// The header fixes the column count. Every row needs exactly as many cells: drawStyle's measure
// indexes widths by cell without a bounds check, and lineContext reads one cell per width.
const std::vector<std::string> kHeader = {"币种", "Code", "现汇买入价", "Updated"};
const std::vector<std::vector<std::string>> kRows = {
    {"美元", "USD", "718.45", "2026-12-15"},
    {"欧元", "EUR", "842.10", "10:30:00"},
    {"日元", "JPY", "4.6731", "n/a"},
};

// Builds the context for one drawn line. Border lines pass null cells and carry only widths; an
// empty align right-aligns column 2, the amounts, and left-aligns the others.
Formatting lineContext(Position position, Location location, Level level,
                       const std::vector<int>& widths, const std::vector<std::string>* cells,
                       std::string_view align) {
  Formatting f;
  f.Row.Position = position;
  f.Row.Location = location;
  f.Level = level;
  for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
    f.Row.Widths.Set(i, widths[i]);
    if (cells == nullptr) continue;
    CellContext& c = f.Row.Current.Slot(i);
    c.Data = (*cells)[i];
    c.Align = TextAlignOf((align.empty() && i == 2) ? "right" : align.empty() ? "left" : align);
    c.Padding.Left.assign(1, ' ');  // not `= " "`: g++ 12 warns falsely (-Wrestrict) on it
    c.Padding.Right.assign(1, ' ');
  }
  return f;
}

// Draws the style's number and name, then the sample table, making the renderer calls in output
// order from Start to Close.
void drawStyle(int style, const std::shared_ptr<Writer>& out) {
  auto symbols = NewSymbols(style);
  (void)out->Write(std::to_string(style) + " " + std::string(symbols->Name()) + "\n");

  std::vector<int> widths(kHeader.size(), 0);
  auto measure = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // The 2 matches the one-blank padding on each side set in lineContext; "现汇买入价" takes 10
      // display columns, so its column becomes 12.
      widths[i] = std::max(widths[i], quorvane::table::width::Width(cells[i]) + 2);
    }
  };
  measure(kHeader);
  for (const auto& row : kRows) measure(row);

  Rendition r;
  r.Symbols = symbols;
  auto bp = NewBlueprint(r);
  (void)bp->Start(out);
  bp->Line(lineContext(kPositionHeader, kLocationFirst, LevelHeader, widths, nullptr, ""));
  bp->Header(lineContext(kPositionHeader, kLocationFirst, LevelHeader, widths, &kHeader, "center"));
  bp->Line(lineContext(kPositionHeader, kLocationMiddle, LevelBody, widths, nullptr, ""));
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    // Only the last row is marked as the end; with three rows that is index 2.
    const Location location = i + 1 == kRows.size() ? kLocationEnd : kLocationMiddle;
    bp->Row(lineContext(kPositionRow, location, LevelBody, widths, &kRows[i], ""));
  }
  bp->Line(lineContext(kPositionRow, kLocationEnd, LevelFooter, widths, nullptr, ""));
  (void)bp->Close();
  (void)out->Write("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Descriptor 1 is standard output, and all styles share this one writer.
  auto out = std::make_shared<FdWriter>(1);
  if (argc > 1) {
    // Styles are drawn in argument order, repeats included.
    for (int i = 1; i < argc; ++i) drawStyle(std::atoi(argv[i]), out);
    return 0;
  }
  // Style numbers start at 1, so the bound is inclusive.
  for (int style = 1; style <= kStyleCount; ++style) drawStyle(style, out);
  return 0;
}
