// Fitting a whole table into the terminal's width: WithFitWidth narrows the columns until every
// line, borders included, fits, and wraps the cells again at their new widths. Nothing is cut:
// every character of every cell is still there.
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace quorvane::table;

// A few lines of comma-separated values, as a program might read them from a file.
constexpr std::string_view kCsv =
    "city,country,population,note\n"
    "São Paulo,Brazil,12325232,largest city of the southern hemisphere\n"
    "東京,日本,14047594,首都圏は世界最大の都市圏\n"
    "서울,대한민국,9586195,한강을 따라 펼쳐진 수도\n"
    "Zürich,Switzerland,421878,banks and a lake\n";

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> out;
  for (size_t start = 0;;) {
    const size_t comma = line.find(',', start);
    out.emplace_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

int main() {
  for (int columns : {80, 60, 40}) {
    std::cout << "fitted to " << columns << " columns\n";
    auto table = NewTable(std::make_shared<render::OstreamWriter>(std::cout),
                          WithFitWidth(columns));
    std::string_view rest = kCsv;
    for (bool first = true; !rest.empty(); first = false) {
      const size_t nl = rest.find('\n');
      const std::vector<std::string> fields = Fields(rest.substr(0, nl));
      rest.remove_prefix(nl + 1);
      if (first) {
        table->Header(fields);
      } else {
        table->Append(fields);
      }
    }
    if (quorvane::Status s = table->Render(); !s.ok()) {
      std::cerr << s.error().message() << '\n';
      return 1;
    }
  }
  return 0;
}
