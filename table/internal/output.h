// The output formats as the last stage of a drawing (table/output.cc): the table's stored
// sections written by the format writers of table/format/ instead of drawn, under the settings
// resolved when the drawing began. Nothing here reads a Table.
#ifndef QUORVANE_TABLE_INTERNAL_OUTPUT_H_
#define QUORVANE_TABLE_INTERNAL_OUTPUT_H_

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "table/format/internal/document.h"
#include "table/internal/row_store.h"
#include "table/internal/settings.h"
#include "table/render/writer.h"
#include "table/table.h"

namespace quorvane::table::internal {

// What a format writes of a table: the header's and the footer's prepared lines and the rows.
struct StoredSections {
  const OwnedLines& headers;
  const RowStore& rows;
  const OwnedLines& footers;
};

// A format's stream from Start to Close. Its settings are the ones resolved at Start.
struct FormatStream {
  Settings settings;
  const format::Writer* writer = nullptr;  // the format's, found at Start
  format::Layout layout;
  std::shared_ptr<render::StickyWriter> output;
  int numCols = 0;  // fixed when the opening is written
  bool opened = false;
  bool closed = false;
  bool lateHeader = false;  // a header was given once the opening was written
};

// What a format cannot honour: the settings that belong to the drawn table (a fit width, a
// renderer, hidden columns), a caption where the format has no place for one, a format without
// a writer (format::WriterOf).
Status CheckFormatSettings(const Settings& settings);

// The format's layout of a table of `columns` columns: alignments and caption.
format::Layout FormatLayout(const Settings& settings, int columns);

// A row's cells as a format writes them: trimmed as the drawn table trims them.
format::Row FormatCells(const Config& config, std::span<const std::string_view> cells);

// A batch table of `columns` columns written whole in its format to `out`, within the limits.
// The settings passed CheckFormatSettings, as a stream's did before StartFormat.
Status RenderFormat(const Settings& settings, const StoredSections& sections, int columns,
                    const std::shared_ptr<render::Writer>& out);

// A format's stream: `s` holds the settings and the output; `headers` are the table's header
// lines when each step runs. Start writes the opening when the column count is known from the
// header or Stream.Widths; else the first Append (from its row) or Close (from `footers`) does.
Status StartFormat(FormatStream& s, const OwnedLines& headers);
Status AppendFormat(FormatStream& s, const OwnedLines& headers,
                    std::vector<std::string_view>& cells);
Status CloseFormat(FormatStream& s, const OwnedLines& headers, const OwnedLines& footers);

// Marks a header given after the opening, for the next Append or Close to refuse.
void NoteFormatHeaderAfterStart(FormatStream& s);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_OUTPUT_H_
