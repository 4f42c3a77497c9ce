// HTML: a <table> with <caption>, <thead>, <tbody> and <tfoot>; merged cells as rowspan and
// colspan, alignment as a style per cell. Escape sequences (colours, links) are dropped.
#include <string>

#include "table/format/internal/document.h"
#include "table/width/escape.h"

namespace quorvane::table::format {

namespace {

// Writes a table as HTML in three steps: Start opens the table and its body section, Append adds
// one body row, and Close ends the body, adds the footer and ends the table. They must run in that
// order, because Start leaves tbody open for Close to end. Header, body and footer rows share
// Cells, which takes the tag and the section's alignments from its caller. Cell texts and the
// caption pass through HtmlEscape before they enter the markup.
std::string_view Style(ColumnAlign a) {
  switch (a) {
    case ColumnAlign::kLeft:
      return " style=\"text-align: left\"";
    case ColumnAlign::kCenter:
      return " style=\"text-align: center\"";
    case ColumnAlign::kRight:
      return " style=\"text-align: right\"";
    case ColumnAlign::kNone:
      break;
  }
  return {};
}

std::string Cells(const Layout& layout, const Row& row, std::string_view tag,
                  const std::vector<ColumnAlign>& aligns) {
  std::string out = "<tr>";
  for (int c = 0; c < layout.columns; ++c) {
    const size_t i = static_cast<size_t>(c);
    // A covered cell writes nothing, as the spanning cell already fills its place; writing it too
    // would push the rest of the row to the right. A row shorter than the column count is filled
    // up with empty cells.
    if (i < row.size() && row[i].covered) continue;
    out += '<';
    out += tag;
    if (i < row.size() && row[i].rowSpan > 1) out += " rowspan=\"" + std::to_string(row[i].rowSpan) + '"';
    if (i < row.size() && row[i].colSpan > 1) out += " colspan=\"" + std::to_string(row[i].colSpan) + '"';
    out += Style(i < aligns.size() ? aligns[i] : ColumnAlign::kNone);
    out += '>';
    if (i < row.size()) out += HtmlEscape(row[i].text);
    out += "</";
    out += tag;
    out += '>';
  }
  out += "</tr>\n";
  return out;
}

}  // namespace

// A line break inside a cell becomes <br>.
std::string HtmlEscape(std::string_view text) {
  // Escape sequences go first, so that none of their bytes reach the markup.
  const std::string plain = width::strip(text);
  std::string out;
  out.reserve(plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    switch (plain[i]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\r':
        // The CR of a CRLF pair is dropped and the LF after it writes the break, so "a\r\nb" gets
        // one break, not two; a lone CR gets its own.
        if (i + 1 < plain.size() && plain[i + 1] == '\n') break;
        out += "<br>";
        break;
      case '\n':
        out += "<br>";
        break;
      default:
        out += plain[i];
    }
  }
  return out;
}

namespace {

std::string Start(Layout& layout, const Row* header) {
  std::string out = "<table>\n";
  if (!layout.caption.empty()) {
    out += "<caption";
    // HTML wants the caption first inside the table, so one below is moved by style and not
    // written later by Close.
    if (layout.captionBelow) out += " style=\"caption-side: bottom\"";
    out += '>' + HtmlEscape(layout.caption) + "</caption>\n";
  }
  if (header != nullptr) {
    out += "<thead>\n" + Cells(layout, *header, "th", layout.headerAligns) + "</thead>\n";
  }
  out += "<tbody>\n";
  return out;
}

std::string Append(const Layout& layout, const Row& row) {
  return Cells(layout, row, "td", layout.bodyAligns);
}

std::string Close(const Layout& layout, const Row* footer) {
  std::string out = "</tbody>\n";
  if (footer != nullptr) {
    out += "<tfoot>\n" + Cells(layout, *footer, "td", layout.footerAligns) + "</tfoot>\n";
  }
  out += "</table>\n";
  return out;
}

}  // namespace

// Placed in the list of formats (table/format/formats.cc).
extern const Writer kHtmlWriter = {
    .name = "HTML", .start = &Start, .append = &Append, .close = &Close};

}  // namespace quorvane::table::format
