// Streaming a long listing: with Stream.Enable on, Start draws the top border and the header,
// every Append draws its row at once (nothing is kept), and Close draws the footer and the
// bottom border. The widths are fixed at Start, from Stream.Widths or the header; a longer
// cell wraps inside its column. A LineCounter sees every line written.
#include <quorvane/table/counter.h>
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  using namespace quorvane::table;
  const int rows = argc > 1 ? std::atoi(argv[1]) : 40;

  Config config;
  config.Stream.Enable = true;
  config.Stream.Widths.PerColumn = {{0, 8}, {1, 16}, {2, 10}};
  config.Row.Alignment.PerColumn = {"right", "", "right"};
  auto lines = std::make_shared<LineCounter>();
  auto table = NewTable(std::make_shared<render::OstreamWriter>(std::cout), WithConfig(config),
                        WithCounter(lines));
  table->Header({"#", "file", "bytes"});
  quorvane::Status s = table->Start();
  long long total = 0;
  for (int i = 1; s.ok() && i <= rows; ++i) {
    const long long bytes = (i * 7919LL) % 100000;
    total += bytes;
    // Every seventh name is longer than its column and wraps.
    std::string name = i % 7 == 0 ? "archive-" + std::to_string(i) + " of the week.tar"
                                  : "file" + std::to_string(i) + ".txt";
    s = table->Append(i, name, bytes);
  }
  table->Footer("", "total", total);
  if (s.ok()) s = table->Close();
  if (!s.ok()) {
    std::cerr << "table: " << s.error().message() << '\n';
    return 1;
  }
  std::cout << lines->Total() << " lines\n";
  return 0;
}
