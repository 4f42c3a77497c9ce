// Markdown: a GitHub-flavoured pipe table, padded so that its source reads as a table too.
//
// GFM has no footer, caption or spans: the footer is the last row, the caption a paragraph
// before or after the table, and each cell of a merged span keeps its text.
#include <algorithm>
#include <string>

#include "table/format/internal/document.h"
#include "table/width/escape.h"
#include "table/width/width.h"

namespace quorvane::table::format {

namespace {

void Pad(std::string& out, int n) {
  if (n > 0) out.append(static_cast<size_t>(n), ' ');
}

std::string Line(const Layout& layout, const Row* row) {
  std::string out = "|";
  for (int c = 0; c < layout.columns; ++c) {
    const size_t i = static_cast<size_t>(c);
    const std::string text =
        row != nullptr && i < row->size() ? MarkdownEscape((*row)[i].text) : std::string();
    const int width = i < layout.widths.size() ? layout.widths[i] : 3;
    // The source is padded the way the column is aligned, so that it reads aligned too.
    const int gap = width - width::Width(text);
    const ColumnAlign a = i < layout.bodyAligns.size() ? layout.bodyAligns[i] : ColumnAlign::kNone;
    const int before = a == ColumnAlign::kRight ? gap : a == ColumnAlign::kCenter ? gap / 2 : 0;
    out += ' ';
    Pad(out, before);
    out += text;
    Pad(out, gap - before);
    out += " |";
  }
  out += '\n';
  return out;
}

// A paragraph of the caption, escaped like a cell; a blank line keeps it apart from the table.
std::string Caption(const Layout& layout) {
  return MarkdownEscape(layout.caption) + "\n";
}

}  // namespace

// Inline Markdown is read inside a cell; block structures are not. So the characters that
// start inline constructs (emphasis, code, links, strikethrough, HTML, entities) are escaped,
// and `|`, which ends the cell. A line break inside a cell is written as <br>, a tab as an
// entity.
std::string MarkdownEscape(std::string_view text) {
  const std::string plain = width::strip(text);
  std::string out;
  out.reserve(plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    const char ch = plain[i];
    switch (ch) {
      case '\\':
      case '|':
      case '`':
      case '*':
      case '_':
      case '[':
      case ']':
      case '~':
      case '<':
      case '>':
      case '&':
        out += '\\';
        out += ch;
        break;
      case '\r':
        if (i + 1 < plain.size() && plain[i + 1] == '\n') break;
        out += "<br>";
        break;
      case '\n':
        out += "<br>";
        break;
      case '\t':
        // A tab would move the padding to the next tab stop; the entity keeps it a tab.
        out += "&#9;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

namespace {

// The display width of a cell's text as written.
int MarkdownWidth(std::string_view text) { return width::Width(MarkdownEscape(text)); }

// Each column's width raised to at least the delimiter row's three dashes and to what the layout
// gives it.
void LeastWidths(Layout& layout) {
  layout.widths.resize(static_cast<size_t>(layout.columns), 0);
  for (int& w : layout.widths) w = std::max(w, 3);
}

void Raise(Layout& layout, const Row& row) {
  for (size_t c = 0; c < row.size() && c < layout.widths.size(); ++c) {
    layout.widths[c] = std::max(layout.widths[c], MarkdownWidth(row[c].text));
  }
}

std::string Opening(const Layout& layout, const Row* header) {
  std::string out;
  if (!layout.caption.empty() && !layout.captionBelow) {
    out += Caption(layout);
    out += '\n';
  }
  // A pipe table has at least one column: a table without any is written as nothing.
  if (layout.columns == 0) return out;
  // No header: GFM needs a header row all the same, so an empty one.
  out += Line(layout, header);
  out += '|';
  for (int c = 0; c < layout.columns; ++c) {
    const size_t i = static_cast<size_t>(c);
    const int width = i < layout.widths.size() ? layout.widths[i] : 3;
    const ColumnAlign a = i < layout.bodyAligns.size() ? layout.bodyAligns[i] : ColumnAlign::kNone;
    const bool left = a == ColumnAlign::kLeft || a == ColumnAlign::kCenter;
    const bool right = a == ColumnAlign::kRight || a == ColumnAlign::kCenter;
    out += ' ';
    out += left ? ':' : '-';
    out.append(static_cast<size_t>(width - 2), '-');
    out += right ? ':' : '-';
    out += " |";
  }
  out += '\n';
  return out;
}

std::string Append(const Layout& layout, const Row& row) {
  return layout.columns > 0 ? Line(layout, &row) : std::string();
}

std::string Close(const Layout& layout, const Row* footer) {
  std::string out;
  if (footer != nullptr && layout.columns > 0) out += Line(layout, footer);
  if (!layout.caption.empty() && layout.captionBelow) {
    out += '\n';
    out += Caption(layout);
  }
  return out;
}

// A stream knows only the header when it starts: each column is as wide as its title, or as the
// layout gives it.
std::string Start(Layout& layout, const Row* header) {
  LeastWidths(layout);
  if (header != nullptr) Raise(layout, *header);
  return Opening(layout, header);
}

// A whole table: each column as wide as its widest cell.
std::string Whole(const Document& doc) {
  Layout layout = doc.layout;
  LeastWidths(layout);
  if (doc.header) Raise(layout, *doc.header);
  for (const Row& row : doc.body) Raise(layout, row);
  if (doc.footer) Raise(layout, *doc.footer);
  std::string out = Opening(layout, doc.header ? &*doc.header : nullptr);
  for (const Row& row : doc.body) out += Append(layout, row);
  out += Close(layout, doc.footer ? &*doc.footer : nullptr);
  return out;
}

}  // namespace

// Placed in the list of formats (table/format/formats.cc).
extern const Writer kMarkdownWriter = {
    .name = "Markdown", .document = &Whole, .start = &Start, .append = &Append, .close = &Close};

}  // namespace quorvane::table::format
