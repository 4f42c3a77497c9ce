// One small report in every output format: WithFormat writes the same header, rows, footer,
// caption and alignments as Markdown, CSV, TSV, HTML or LaTeX instead of drawing them.
// CSV and TSV have no caption, so it is given to the others only.
#include <quorvane/table/format.h>
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main() {
  using namespace quorvane::table;

  struct Output {
    const char* name;
    Format format;
  };
  const std::vector<Output> outputs = {{"text", Format::kText},   {"Markdown", Format::kMarkdown},
                                       {"CSV", Format::kCSV},     {"TSV", Format::kTSV},
                                       {"HTML", Format::kHTML},   {"LaTeX", Format::kLaTeX}};
  for (const Output& o : outputs) {
    std::cout << "== " << o.name << " ==\n";
    Config config;
    config.Row.Alignment.PerColumn = {"", "right", "right"};
    const bool captioned = o.format != Format::kCSV && o.format != Format::kTSV;
    auto table = NewTable(std::make_shared<render::OstreamWriter>(std::cout), WithConfig(config),
                          WithFormat(o.format),
                          WithCaption({captioned ? "Order 42 & sons" : "", kCaptionBottomLeft, "", 0}));
    table->Header({"item", "qty", "price"});
    (void)table->Append({"茶叶 (green tea)", "2", "12.50"});
    (void)table->Append({"rice | long grain", "10", "0.90"});
    (void)table->Append({"soy sauce, 1 L", "1", "3.25"});
    table->Footer({"total", "13", "37.25"});
    if (quorvane::Status s = table->Render(); !s.ok()) {
      std::cerr << "table: " << s.error().message() << '\n';
      return 1;
    }
  }
  return 0;
}
