// A totals row: Footer takes cells like Header and draws them under the rows, right-aligned by
// default, below a separator line. Footer cells count in the column widths.
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main() {
  using namespace quorvane::table;

  struct Line {
    std::string item;
    int quantity;
    double price;
  };
  const std::vector<Line> order = {
      {"茶叶 (green tea)", 2, 12.5}, {"rice", 10, 0.9}, {"soy sauce", 1, 3.25}};

  Config config;
  config.Row.Alignment.PerColumn = {"", "right", "right"};
  auto table = NewTable(std::make_shared<render::OstreamWriter>(std::cout), WithConfig(config));
  table->Header({"item", "qty", "amount"});
  int count = 0;
  double total = 0;
  for (const Line& l : order) {
    table->Append(l.item, l.quantity, l.quantity * l.price);
    count += l.quantity;
    total += l.quantity * l.price;
  }
  table->Footer("Total", count, total);

  if (quorvane::Status s = table->Render(); !s.ok()) {
    std::cerr << "table: " << s.error().message() << '\n';
    return 1;
  }
  return 0;
}
