// Fitting long text: wrapping a column, cutting it with "…", and shrinking the columns to a
// total width.
#include <quorvane/table/config.h>
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <iostream>
#include <memory>
#include <string>

using namespace quorvane::table;

void Draw(const std::string& title, const Config& config) {
  std::cout << title << '\n';
  auto table = NewTable(std::make_shared<render::OstreamWriter>(std::cout), WithConfig(config));
  table->Header({"code", "note"});
  table->Append({"USD", "Quoted every ten minutes on working days, 美元现汇"});
  table->Append({"KZT", "No cash rate: the bank buys and sells spot only"});
  if (quorvane::Status s = table->Render(); !s.ok()) std::cerr << s.error().message() << '\n';
}

int main() {
  // A limit on one column: 24 columns with its padding, so 22 of text. Rows wrap between words
  // (the breaks are chosen to keep the lines even, not greedily), a word longer than the limit
  // stays whole on its own line.
  Config wrapped;
  wrapped.Row.ColMaxWidths.PerColumn = {{1, 24}};
  Draw("note wrapped at 24 columns", wrapped);

  // The same limit with cutting instead of wrapping: one line each, marked with "…".
  Config cut = wrapped;
  cut.Row.Formatting.AutoWrap = kWrapTruncate;
  Draw("note cut at 24 columns", cut);

  // MaxWidth gives each cell an equal share of 40 columns as its limit, padding included, and
  // the rows wrap to their share; borders and separators are not counted in it.
  Config narrow;
  narrow.MaxWidth = 40;
  Draw("whole table in 40 columns", narrow);

  // A fixed total width for the columns and the separator between them, 36 columns (the outer
  // borders add 2): every cell first wraps to that total, then the columns shrink in proportion
  // to their excess over a minimum (a title that cannot wrap keeps its width), and a line that
  // no longer fits is wrapped again at its column's width. To fit the whole table, borders
  // included, use WithFitWidth (examples/fit_width.cc).
  Config shrunk;
  shrunk.Widths.Global = 36;
  Draw("shrunk to 36 columns", shrunk);
  return 0;
}
