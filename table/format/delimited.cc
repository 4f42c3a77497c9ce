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

namespace {

// One record ended by the layout's line ending; `kSeparator` is ',' for CSV, a tab for TSV.
template <char kSeparator>
void AppendRecord(const Layout& layout, const Row& row, std::string& out) {
  constexpr bool kCsv = kSeparator == ',';
  for (int c = 0; c < layout.columns; ++c) {
    if (c > 0) out += kSeparator;
    const size_t i = static_cast<size_t>(c);
    if (i >= row.size()) continue;
    const std::string_view text = row[i].text;
    // Most fields need nothing: they are copied as they are.
    const bool plain = kCsv ? text.find_first_of(",\"\r\n") == std::string_view::npos &&
                                  (text.empty() || (text.front() != ' ' && text.back() != ' '))
                            : text.find_first_of("\t\n\r\\") == std::string_view::npos;
    if (plain) {
      out += text;
    } else {
      out += kCsv ? CsvField(text) : TsvField(text);
    }
  }
  out += layout.ending == LineEnding::kCRLF ? "\r\n" : "\n";
}

template <char kSeparator>
std::string Append(const Layout& layout, const Row& row) {
  std::string out;
  AppendRecord<kSeparator>(layout, row, out);
  return out;
}

// The header and the footer are records like the others.
template <char kSeparator>
std::string Start(Layout& layout, const Row* header) {
  return header != nullptr ? Append<kSeparator>(layout, *header) : std::string();
}

template <char kSeparator>
std::string Close(const Layout& layout, const Row* footer) {
  return footer != nullptr ? Append<kSeparator>(layout, *footer) : std::string();
}

// A whole table's records appended to one text.
template <char kSeparator>
std::string Whole(const Document& doc) {
  Layout layout = doc.layout;
  std::string out = Start<kSeparator>(layout, doc.header ? &*doc.header : nullptr);
  for (const Row& row : doc.body) AppendRecord<kSeparator>(layout, row, out);
  out += Close<kSeparator>(layout, doc.footer ? &*doc.footer : nullptr);
  return out;
}

}  // namespace

// Placed in the list of formats (table/format/formats.cc). Neither has a place for a caption.
extern const Writer kCsvWriter = {.name = "CSV",
                                  .caption = false,
                                  .document = &Whole<','>,
                                  .start = &Start<','>,
                                  .append = &Append<','>,
                                  .close = &Close<','>};
extern const Writer kTsvWriter = {.name = "TSV",
                                  .caption = false,
                                  .document = &Whole<'\t'>,
                                  .start = &Start<'\t'>,
                                  .append = &Append<'\t'>,
                                  .close = &Close<'\t'>};

}  // namespace quorvane::table::format
