// What a table means, apart from its drawing, and the writers of the output formats.
//
// A Layout holds what is known before the first row (columns, alignments, caption); a Row is
// one header, body or footer row of cells. Each format is one `Writer`, defined in its own file
// and found by `WriterOf` in the one list of formats (formats.cc). A writer writes in three
// steps, so that a stream can write its rows as they come: start (table start and header),
// append (one body row), close (footer, caption below, table end); `Write` writes a whole
// Document.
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
  LineEnding ending = LineEnding::kLF;
  int columns = 0;
  // Per column and section; a missing entry is kNone.
  std::vector<ColumnAlign> headerAligns;
  std::vector<ColumnAlign> bodyAligns;
  std::vector<ColumnAlign> footerAligns;
  // Per column, the least display width the table gives it (a stream's Stream.Widths; a missing
  // entry or 0: none). Markdown pads every column to one width, at least this; its writer keeps
  // the widths it decides here.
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

// One output format's writer: what the format's file defines.
struct Writer {
  // The format as messages name it ("Markdown").
  std::string_view name;
  // Whether the format has a place for a caption; where it has none, a caption is refused.
  bool caption = true;
  // A whole batch table; null: the three steps below over it.
  std::string (*document)(const Document& doc) = nullptr;
  // The table start and the header (null: none), once the column count is known; it may
  // complete `layout` for the rows (Markdown decides its widths here).
  std::string (*start)(Layout& layout, const Row* header) = nullptr;
  // One body row.
  std::string (*append)(const Layout& layout, const Row& row) = nullptr;
  // The footer (null: none), a caption below and the table end.
  std::string (*close)(const Layout& layout, const Row* footer) = nullptr;
};

// The writer of `f`, from the one list of formats (formats.cc); null for the drawn table
// (Format::kText) and for a value no format has.
const Writer* WriterOf(Format f);

// `doc` as `writer` writes a whole table.
std::string Write(const Writer& writer, const Document& doc);

// Escaping of one cell's text, exposed for the tests.
std::string MarkdownEscape(std::string_view text);
std::string CsvField(std::string_view text);
std::string TsvField(std::string_view text);
std::string HtmlEscape(std::string_view text);
std::string LatexEscape(std::string_view text);

}  // namespace quorvane::table::format

#endif  // QUORVANE_TABLE_FORMAT_INTERNAL_DOCUMENT_H_
