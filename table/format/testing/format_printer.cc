// Writes one table in a format, for tests/format_parsers_test.py, which reads it back with a
// real parser of that format.
//
//   format_printer FORMAT MERGE_MODE [CAPTION_SPOT CAPTION] < records
//
// FORMAT is markdown, csv, csv-crlf, tsv, html or latex. Records are separated by RS (0x1e),
// cells by US (0x1f); a record's first cell says what it is: "H" header, "R" row, "F" footer.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"

namespace {

using quorvane::table::Format;
using quorvane::table::LineEnding;

std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = s.find(sep, start);
    out.emplace_back(s.substr(start, end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  namespace table = quorvane::table;
  if (argc < 3) {
    std::cerr << "usage: format_printer FORMAT MERGE_MODE [CAPTION_SPOT CAPTION]\n";
    return 2;
  }
  const std::string_view name = argv[1];
  Format f = Format::kText;
  LineEnding ending = LineEnding::kLF;
  if (name == "markdown") f = Format::kMarkdown;
  if (name == "csv" || name == "csv-crlf") f = Format::kCSV;
  if (name == "csv-crlf") ending = LineEnding::kCRLF;
  if (name == "tsv") f = Format::kTSV;
  if (name == "html") f = Format::kHTML;
  if (name == "latex") f = Format::kLaTeX;
  table::Config cfg;
  cfg.Row.Merging.Mode = static_cast<table::Merge>(std::stoi(argv[2]));
  // The header as given: the formats keep what the drawn header shows, and the parsers compare
  // with the input.
  cfg.Header.Formatting.AutoFormat = table::State::kOff;
  cfg.Row.Alignment.PerColumn = {"left", "right", "center"};
  table::Caption caption;
  if (argc >= 5) caption = {argv[4], static_cast<table::CaptionSpot>(std::stoi(argv[3])), "", 0};
  auto out = std::make_shared<table::render::FdWriter>(1);
  auto t = table::NewTable(out, table::WithConfig(cfg), table::WithFormat(f, ending),
                           table::WithCaption(caption));
  const std::string input{std::istreambuf_iterator<char>(std::cin), {}};
  for (const std::string& record : Split(input, '\x1e')) {
    if (record.empty()) continue;
    std::vector<std::string> cells = Split(record, '\x1f');
    const std::string kind = cells.front();
    cells.erase(cells.begin());
    if (kind == "H") t->Header(cells);
    if (kind == "F") t->Footer(cells);
    if (kind == "R" && !t->Append(cells).ok()) return 1;
  }
  if (const auto s = t->Render(); !s.ok()) {
    std::cerr << s.error().message() << "\n";
    return 1;
  }
  return 0;
}
