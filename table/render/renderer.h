// The interface between the table and a line renderer: the renderer's configuration
// (Rendition), the per-line context the table fills (Formatting, RowContext, CellContext) and
// the eight operations through which the table drives it (Renderer).
//
// A renderer draws exactly one line per drawing call, from the context it is given, and keeps
// no table state between calls.
#ifndef QUORVANE_TABLE_RENDER_RENDERER_H_
#define QUORVANE_TABLE_RENDER_RENDERER_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "table/render/column_map.h"
#include "table/render/logger.h"
#include "table/render/symbols.h"
#include "table/render/values.h"
#include "table/render/writer.h"

namespace quorvane::table::render {

// Which outer borders are drawn.
struct Border {
  State Left = State::kUnset;
  State Right = State::kUnset;
  State Top = State::kUnset;
  State Bottom = State::kUnset;

  friend bool operator==(const Border&, const Border&) = default;
};

struct Separators {
  State ShowHeader = State::kUnset;
  State ShowFooter = State::kUnset;
  State BetweenRows = State::kUnset;
  State BetweenColumns = State::kUnset;

  friend bool operator==(const Separators&, const Separators&) = default;
};

struct Lines {
  State ShowTop = State::kUnset;
  State ShowBottom = State::kUnset;
  State ShowHeaderLine = State::kUnset;
  State ShowFooterLine = State::kUnset;

  friend bool operator==(const Lines&, const Lines&) = default;
};

struct Settings {
  render::Separators Separators;
  render::Lines Lines;
  State CompactMode = State::kUnset;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// A renderer's configuration. Zero fields mean "use the renderer's default" when passed to a
// constructor; a null Symbols likewise.
struct Rendition {
  Border Borders;
  std::shared_ptr<const render::Symbols> Symbols;
  render::Settings Settings;
};

// The section level of a line.
enum Level : int { LevelHeader = 0, LevelBody = 1, LevelFooter = 2 };

// The section of a line.
enum class Position : int { kHeader, kRow, kFooter };
inline constexpr Position kPositionHeader = Position::kHeader;
inline constexpr Position kPositionRow = Position::kRow;
inline constexpr Position kPositionFooter = Position::kFooter;

// The place of a line in the table.
enum class Location : int { kFirst, kMiddle, kEnd };
inline constexpr Location kLocationFirst = Location::kFirst;
inline constexpr Location kLocationMiddle = Location::kMiddle;
inline constexpr Location kLocationEnd = Location::kEnd;

// The names of the debug trace: "header", "row", "footer"; "first", "middle", "end".
std::string_view NameOf(Position p);
std::string_view NameOf(Location l);

// A cell's place in one kind of span: Present when the cell belongs to a span of two cells or
// more, Span the span's cell count, Start and End on its first and last cell.
struct MergeStateOption {
  bool Present = false;
  int Span = 0;
  bool Start = false;
  bool End = false;

  friend bool operator==(const MergeStateOption&, const MergeStateOption&) = default;
};

// Merge flags of one cell; the zero value where the cell is not merged. A horizontal span is
// drawn by its Start cell over the columns of the span; a vertical (or hierarchical) span has
// no horizontal line across it between its Start and End rows.
struct MergeState {
  MergeStateOption Vertical;
  MergeStateOption Horizontal;
  MergeStateOption Hierarchical;

  friend bool operator==(const MergeState&, const MergeState&) = default;
};

// Where a cell's text stands in its column. The table hands kRight for a column of decimal
// alignment, whose numbers come padded so that their points line up. kUnset (the cells of the
// lines above and below, which carry no alignment) and kNone are drawn flush left, as kLeft is.
enum class TextAlign : unsigned char { kUnset, kLeft, kRight, kCenter, kNone };

// The alignment an alignment text names: "left", "right", "center", "none"; "decimal" is kRight;
// empty and any other text kUnset.
TextAlign TextAlignOf(std::string_view align);

// The text of an alignment: "", "left", "right", "center", "none".
std::string_view NameOf(TextAlign a);

// One cell of a line. Data refers to text the table owns; it must stay valid during the call
// that receives the context.
struct CellContext {
  std::string_view Data;
  TextAlign Align = TextAlign::kUnset;
  table::Padding Padding;  // the renderer uses only Left and Right
  MergeState Merge;

  friend bool operator==(const CellContext&, const CellContext&) = default;
};

struct RowContext {
  render::Position Position = kPositionRow;
  render::Location Location = kLocationMiddle;
  ColumnMap<CellContext> Current;
  ColumnMap<CellContext> Previous;
  ColumnMap<CellContext> Next;
  // Width of every column in display columns, padding included. The number of columns of a
  // line is Widths.End(); a column without an entry is 0 wide.
  ColumnMap<int> Widths;
  CellWidth ColMaxWidths;
};

// The context of one line.
struct Formatting {
  RowContext Row;
  render::Level Level = LevelHeader;
  bool HasFooter = false;
};

// A line renderer. Operations in slot order.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // Called once after the last line.
  virtual Status Close() = 0;
  // A copy of the current configuration.
  virtual Rendition Config() const = 0;
  // Draw one content line each; the cell texts come from ctx.Row.Current, which carries the
  // line once.
  virtual void Footer(const Formatting& ctx) = 0;
  virtual void Header(const Formatting& ctx) = 0;
  // Draws one border line.
  virtual void Line(const Formatting& ctx) = 0;
  // Uses `logger` for the debug trace from now on.
  virtual void Logger(std::shared_ptr<render::Logger> logger) = 0;
  virtual void Row(const Formatting& ctx) = 0;
  // Called once before the first line with the stream every line is written to.
  virtual Status Start(std::shared_ptr<Writer> w) = 0;
};

// Draws the content line `ctx` through the operation of its section (ctx.Row.Position).
void DrawContent(Renderer& r, const Formatting& ctx);

}  // namespace quorvane::table::render

#endif  // QUORVANE_TABLE_RENDER_RENDERER_H_
