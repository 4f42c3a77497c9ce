// Your own record type as a row: a TableFields function, found by argument-dependent lookup,
// turns a record into named cells. The names can also serve as the header.
#include <quorvane/table/config.h>
#include <quorvane/table/convert.h>
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shop {

struct Stock {
  std::string name;
  int quantity = 0;
  double price = 0;
  std::optional<std::string> supplier;  // an empty optional gives an empty cell
};

// The customization point: one RecordField (column name, cell text) per column, in order.
std::vector<quorvane::table::RecordField> TableFields(const Stock& s) {
  using quorvane::table::convertToString;
  return {{"name", s.name},
          {"quantity", convertToString(s.quantity)},
          {"unit_price", convertToString(s.price)},
          {"supplier", convertToString(s.supplier)}};
}

}  // namespace shop

int main() {
  using namespace quorvane::table;

  const std::vector<shop::Stock> stock = {
      {"茶叶 (green tea)", 40, 12.5, "杭州"},
      {"rice", 300, 0.9, std::nullopt},
      {"soy sauce", 12, 3.25, "佛山"},
  };

  // The first record appended supplies the header; the names are upper-cased and "_" becomes
  // a space.
  Config config;
  config.Behavior.Structs.AutoHeader = State::kOn;
  config.Row.Alignment.PerColumn = {"", "right", "right"};
  auto table = NewTable(std::make_shared<render::OstreamWriter>(std::cout), WithConfig(config));
  for (const shop::Stock& s : stock) table->Append(s);

  if (quorvane::Status s = table->Render(); !s.ok()) {
    std::cerr << "table: " << s.error().message() << '\n';
    return 1;
  }
  return 0;
}
