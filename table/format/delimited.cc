// CSV (RFC 4180) and TSV (text/tab-separated-values): the cells' text as it is, no padding,
// no width rules and no filtering.
#include <string>

#include "table/format/internal/document.h"

namespace quorvane::table::format {

// A field is quoted when it holds the separator, a quote or a line break, or starts or ends
// with white space that a reader could trim; quotes inside are doubled.
std::string CsvField(std::string_view text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return std::string(text);
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
  return out;
}

// TSV fields cannot hold a tab or a line break and have no quoting; those characters, and the
// backslash that introduces them, are written as the usual escapes \t, \n, \r and \\.
std::string TsvField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

void AppendDelimitedRow(const Layout& layout, const Row& row, std::string& out) {
  const bool csv = layout.format == Format::kCSV;
  for (int c = 0; c < layout.columns; ++c) {
    if (c > 0) out += csv ? ',' : '\t';
    const size_t i = static_cast<size_t>(c);
    if (i >= row.size()) continue;
    const std::string_view text = row[i].text;
    // Most fields need nothing: they are copied as they are.
    const bool plain = csv ? text.find_first_of(",\"\r\n") == std::string_view::npos &&
                                 (text.empty() || (text.front() != ' ' && text.back() != ' '))
                           : text.find_first_of("\t\n\r\\") == std::string_view::npos;
    if (plain) {
      out += text;
    } else {
      out += csv ? CsvField(text) : TsvField(text);
    }
  }
  out += layout.ending == LineEnding::kCRLF ? "\r\n" : "\n";
}

std::string DelimitedRow(const Layout& layout, const Row& row) {
  std::string out;
  AppendDelimitedRow(layout, row, out);
  return out;
}

}  // namespace quorvane::table::format
