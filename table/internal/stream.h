// A stream as free functions over plain data: a table whose rows are drawn as they are appended
// and never stored (table/stream.cc). Everything a stream holds from Start to Close is one
// value, `StreamState`, owned by the table; the steps read the sections the table stores
// (internal::Stored) and write into the state. Each section's lines are drawn by its drawer
// (table/internal/sections.h), the same drawer as a render pass's.
#ifndef QUORVANE_TABLE_INTERNAL_STREAM_H_
#define QUORVANE_TABLE_INTERNAL_STREAM_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "table/internal/content_lines.h"
#include "table/internal/context.h"
#include "table/internal/draw.h"
#include "table/internal/prepare.h"
#include "table/internal/settings.h"
#include "table/internal/stored.h"
#include "table/render/column_map.h"
#include "table/render/renderer.h"
#include "table/render/writer.h"

namespace quorvane::table::internal {

// Where a border or separator line of a stream goes.
struct BorderAt {
  render::Position position;
  render::Location location;
  render::Level level;
};

// Everything a stream holds from Start to Close, in one place.
struct StreamState {
  // The settings resolved at Start: every later Append and Close reads these.
  Settings settings;
  // The renderer started at Start, which draws every line of the stream.
  std::shared_ptr<render::Renderer> renderer;
  std::shared_ptr<render::StickyWriter> output;
  bool fixed = false;       // widths fixed, top border and the sections before the rows drawn
  bool rowDrawn = false;    // a row is drawn: the next one is below a row
  bool lateHeader = false;  // Header was called once the header was drawn
  bool closed = false;
  // A line a section left for what follows it, drawn before the next section's first line (the
  // line under the header waits for a row or the footer).
  std::optional<BorderAt> waitingLine;
  int numCols = 0;
  int rowCount = 0;
  int64_t lineWidth = 0;          // of every line drawn over the widths
  render::ColumnMap<int> widths;  // fixed with the column count, never widened
  SectionPlan rowPlan;
  render::Rendition rc;  // the renderer's settings, read once at Start
  LinePool pool;         // one row's lines, reused by the next row
  // The lines of the sections drawn from what the table stores, fitted to the widths, by the
  // section's place in Sections(): prepared once, checked, then drawn (the sections before the
  // rows when the widths are fixed, those after them at Close).
  LinePool sectionPool;
  std::vector<std::vector<LineMatrix>> prepared;
  // The rows' content lines, styled once; a border line's context, reused.
  std::optional<ContentLines> rowLines;
  render::Formatting border;
  // Decimal columns (table/decimal.cc): per column, how far from the right of its room the point
  // stays (-1 until the column's number format or its first number says), and one line's cells
  // with their padding.
  std::vector<int> pointFraction;
  std::array<bool, 3> decimal{};  // by section position: some column of it is decimal
  std::vector<std::string> decimalText;
  std::vector<std::string_view> decimalLine;
};

// Starts a stream under `settings` (resolved and checked by the caller): the renderer started,
// and, when the header or Stream.Widths give every column's width, the widths fixed and the
// opening lines drawn. `out` holds the state from the renderer's start on; it is reset when the
// stream cannot start.
Status StartStream(Settings settings, const Stored& stored, const DrawTools& tools,
                   std::unique_ptr<StreamState>& out);

// Draws one row at once (`cells`, resized to the stream's columns); fixes the widths first when
// Start could not.
Status AppendToStream(StreamState& s, const Stored& stored, std::vector<std::string_view>& cells);

// Draws the closing lines (the footer when it fits, the bottom border, a caption below) and
// closes the renderer. The outcome is the stream's first error: a failed write, the renderer's
// close, a footer left out.
Status CloseStream(StreamState& s, const Stored& stored);

// Marks a header given once a stream drew its own, for the next Append or Close to refuse.
void NoteHeaderGiven(StreamState& s);

// The steps a section drawer takes in a stream (table/stream.cc).

// Draws one border or separator line over the stream widths.
void StreamBorder(StreamState& s, render::Position position, render::Location location,
                  render::Level level);
// Draws the line a section left waiting for what follows it, if any.
void StreamWaitingLine(StreamState& s);
// Draws a prepared section's lines as content lines of its section.
void StreamSectionLines(StreamState& s, render::Position position, render::Level level,
                        const LinePool& pool, std::span<const LineMatrix> lines);
// `line` with the decimal columns of the section at `position` padded so that each keeps its
// point in one place.
std::span<const std::string_view> StreamDecimal(StreamState& s,
                                                std::span<const std::string_view> line,
                                                render::Position position);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_STREAM_H_
