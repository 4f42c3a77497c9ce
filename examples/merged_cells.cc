// Merged cells: equal neighbouring cells drawn once. Vertical merging joins equal cells down a
// column of the rows, with no row separator across the span; horizontal merging joins equal
// cells side by side into one cell over their columns, in any section.
#include <quorvane/table/render/blueprint.h>
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <iostream>
#include <memory>

int main() {
  using namespace quorvane::table;
  auto out = std::make_shared<render::OstreamWriter>(std::cout);
  render::Rendition lines;
  lines.Settings.Separators.BetweenRows = State::kOn;

  // A timetable: the region is merged down its rows, each heading across its two columns, and
  // a day that has both shifts at one place is one cell.
  Config config;
  config.Header.Merging.Mode = kMergeHorizontal;
  config.Row.Merging.Mode = kMergeBoth;
  config.Footer.Merging.Mode = kMergeHorizontal;
  auto table = NewTable(out, WithRenderer(render::NewBlueprint(lines)), WithConfig(config));
  table->Header({"region", "Monday", "Monday", "Tuesday", "Tuesday"});
  table->Append({"华东 East", "am", "pm", "all day", "all day"});
  table->Append({"华东 East", "off", "off", "am", "pm"});
  table->Append({"north", "am", "pm", "am", "pm"});
  table->Footer({"open", "5 shifts", "5 shifts", "5 shifts", "5 shifts"});
  if (quorvane::Status s = table->Render(); !s.ok()) {
    std::cerr << "table: " << s.error().message() << '\n';
    return 1;
  }
  std::cout << '\n';

  // Hierarchical: a cell merges only where the cells to its left merged too, so the "Q2" of
  // 2026 stays apart from the one of 2025. Compact spans share their width over their columns.
  Config tree;
  tree.Row.Merging.Mode = kMergeHierarchical;
  tree.Header.Merging.Mode = kMergeHorizontal;
  tree.Behavior.Compact.Merge = State::kOn;
  auto sales = NewTable(out, WithRenderer(render::NewBlueprint(lines)), WithConfig(tree));
  sales->Header({"period of the sale", "period of the sale", "amount"});
  sales->Append({"2025", "Q1", "10"});
  sales->Append({"2025", "Q2", "12"});
  sales->Append({"2026", "Q2", "9"});
  sales->Append({"2026", "Q2", "14"});
  if (quorvane::Status s = sales->Render(); !s.ok()) {
    std::cerr << "table: " << s.error().message() << '\n';
    return 1;
  }
  return 0;
}
