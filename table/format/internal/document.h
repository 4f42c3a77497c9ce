// What a table means, apart from its drawing, and the writers of the output formats.
//
// A Layout holds what is known before the first row (columns, alignments, caption); a Row is
// one header, body or footer row of cells. Each format is written in three steps, so that a
// stream can write its rows as they come: Opening (table start and header), BodyRow, Closing
// (footer, caption below, table end). Write does the three over a whole Document.
#ifndef QUORVANE_TABLE_FORMAT_INTERNAL_DOCUMENT_H_
#define QUORVANE_TABLE_FORMAT_INTERNAL_DOCUMENT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/format.h"

namespace quorvane::table::format {

enum class ColumnAlign { kNone, kLeft, kCenter, kRight };

// One cell. A merged cell is its first cell with the spans; the cells it covers keep their
// text (the formats without spans write it again) and are marked `covered`. The text is a view
// of the table's own cells, which outlive the writing.
struct Cell {
  std::string_view text;
  int rowSpan = 1;
  int colSpan = 1;
  bool covered = false;
};
using Row = std::vector<Cell>;

struct Layout {
  Format format = Format::kText;
  LineEnding ending = LineEnding::kLF;
  int columns = 0;
  // Per column and section; a missing entry is kNone.
  std::vector<ColumnAlign> headerAligns;
  std::vector<ColumnAlign> bodyAligns;
  std::vector<ColumnAlign> footerAligns;
  // Markdown: the display width every column is padded to.
  std::vector<int> widths;
  std::string caption;  // empty: none
  bool captionBelow = false;
};

struct Document {
  Layout layout;
  std::optional<Row> header;
  std::vector<Row> body;
  std::optional<Row> footer;
};

// Merge modes as in table/config.h, over the cells' texts: blank cells never merge, a vertical
// block stays inside one horizontal span, hierarchical merges a cell only where every cell to
// its left merged too. `columnMarked`/`rowMarked` limit merging to the indexes they accept.
struct MergeRule {
  int mode = 0;
  std::vector<bool> columns;  // empty: every column
  std::vector<bool> rows;     // empty: every row
};
void FindSpans(std::vector<Row>& rows, const MergeRule& rule);

// Markdown's column widths for the rows given (at least 3, the delimiter row's dashes).
std::vector<int> MarkdownWidths(const Document& doc);
// The display width of a cell's text as written in Markdown.
int MarkdownWidth(std::string_view text);

std::string Opening(const Layout& layout, const Row* header);
std::string BodyRow(const Layout& layout, const Row& row);
std::string Closing(const Layout& layout, const Row* footer);
std::string Write(const Document& doc);

// The writers of each format (markdown.cc, delimited.cc, html.cc, latex.cc).
std::string MarkdownOpening(const Layout& layout, const Row* header);
std::string MarkdownRow(const Layout& layout, const Row& row);
std::string MarkdownClosing(const Layout& layout, const Row* footer);
std::string DelimitedRow(const Layout& layout, const Row& row);
void AppendDelimitedRow(const Layout& layout, const Row& row, std::string& out);
std::string HtmlOpening(const Layout& layout, const Row* header);
std::string HtmlRow(const Layout& layout, const Row& row);
std::string HtmlClosing(const Layout& layout, const Row* footer);
std::string LatexOpening(const Layout& layout, const Row* header);
std::string LatexRow(const Layout& layout, const Row& row);
std::string LatexClosing(const Layout& layout, const Row* footer);

// Escaping of one cell's text, exposed for the tests.
std::string MarkdownEscape(std::string_view text);
std::string CsvField(std::string_view text);
std::string TsvField(std::string_view text);
std::string HtmlEscape(std::string_view text);
std::string LatexEscape(std::string_view text);

}  // namespace quorvane::table::format

#endif  // QUORVANE_TABLE_FORMAT_INTERNAL_DOCUMENT_H_
