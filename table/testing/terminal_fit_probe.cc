// Draws one table fitted to the terminal (WithFitWidth(kTerminalWidth)) on standard output, for
// table/terminal_width_test.py, which runs it under a pseudo-terminal of a chosen size.
#include <iostream>
#include <memory>
#include <vector>

#include "table/render/writer.h"
#include "table/table.h"

int main() {
  using namespace quorvane::table;
  auto t = NewTable(std::make_shared<render::FdWriter>(1), WithFitWidth(kTerminalWidth));
  t->Header({"currency", "buying rate", "selling rate", "note"});
  const std::vector<std::vector<std::string>> rows = {
      {"US dollar", "708.37", "711.19", "the rates of the day, per hundred units"},
      {"Japanese yen", "4.6088", "4.6458", "quoted per hundred yen as the others"},
  };
  for (const auto& row : rows) {
    if (!t->Append(row).ok()) return 1;
  }
  if (const quorvane::Status s = t->Render(); !s.ok()) {
    std::cerr << s.error().message() << '\n';
    return 1;
  }
  return 0;
}
