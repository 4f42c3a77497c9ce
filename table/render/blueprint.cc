// The line renderer: content lines, border lines and the cell formatter.
#include "table/render/blueprint.h"

#include <algorithm>
#include <utility>

#include "table/render/internal/junction.h"
#include "table/render/internal/line_buffer.h"
#include "table/render/internal/measure.h"
#include "table/width/grapheme.h"

namespace quorvane::table::render {

using internal::AppendRepeated;
using internal::CutToWidth;
using internal::Junction;

namespace {

void takeSet(State& dst, State src) {
  if (src != State::kUnset) dst = src;
}

// The trace line of a drawing call: where the line stands and its column widths.
std::string describe(const Formatting& ctx) {
  std::string s = "level=" + std::to_string(static_cast<int>(ctx.Level));
  s += " position=";
  s += NameOf(ctx.Row.Position);
  s += " location=";
  s += NameOf(ctx.Row.Location);
  s += " widths=[";
  for (int i = 0; i < ctx.Row.Widths.End(); ++i) {
    if (i > 0) s += ' ';
    s += std::to_string(ctx.Row.Widths.Get(i));
  }
  s += ']';
  return s;
}

// The last column of the horizontal span that `cell`, the line's own cell at `col`, starts;
// `col` itself when it starts none.
int SpanEnd(const RowContext& row, const CellContext* cell, int col) {
  if (cell == nullptr || !cell->Merge.Horizontal.Present || !cell->Merge.Horizontal.Start) {
    return col;
  }
  return std::min(row.Widths.End() - 1, col + std::max(1, cell->Merge.Horizontal.Span) - 1);
}

bool Merged(const ColumnMap<CellContext>& cells) {
  for (int i = 0; i < cells.End(); ++i) {
    const CellContext* c = cells.Find(i);
    if (c != nullptr && c->Merge != MergeState{}) return true;
  }
  return false;
}

// True when `col` of `cells` continues a horizontal span begun to its left, so that no column
// separator runs before it.
bool JoinedLeft(const ColumnMap<CellContext>& cells, int col) {
  const CellContext* c = cells.Find(col);
  return c != nullptr && c->Merge.Horizontal.Present && !c->Merge.Horizontal.Start;
}

// True when a vertical span goes on below the line `cells`, in column `col`.
bool GoesOnBelow(const ColumnMap<CellContext>& cells, int col) {
  const CellContext* c = cells.Find(col);
  if (c == nullptr) return false;
  const MergeState& m = c->Merge;
  return (m.Vertical.Present && !m.Vertical.End) || (m.Hierarchical.Present && !m.Hierarchical.End);
}

}  // namespace

Rendition defaultBlueprint() {
  Rendition r;
  r.Borders = Border{State::kOn, State::kOn, State::kOn, State::kOn};
  r.Symbols = NewSymbols(kStyleLight);
  r.Settings.Separators = Separators{State::kOn, State::kOn, State::kOff, State::kOn};
  r.Settings.Lines = Lines{State::kOn, State::kOn, State::kOn, State::kOn};
  r.Settings.CompactMode = State::kOff;
  return r;
}

Blueprint::Blueprint(const std::optional<Rendition>& overrides)
    : config(defaultBlueprint()),
      logger(MemoryLogger().Named("blueprint")),
      buffer(std::make_unique<internal::LineBuffer>()),
      line(*buffer) {
  if (!overrides) return;
  const Rendition& o = *overrides;
  takeSet(config.Borders.Left, o.Borders.Left);
  takeSet(config.Borders.Right, o.Borders.Right);
  takeSet(config.Borders.Top, o.Borders.Top);
  takeSet(config.Borders.Bottom, o.Borders.Bottom);
  if (o.Symbols) config.Symbols = o.Symbols;
  Settings& s = config.Settings;
  takeSet(s.Separators.ShowHeader, o.Settings.Separators.ShowHeader);
  takeSet(s.Separators.ShowFooter, o.Settings.Separators.ShowFooter);
  takeSet(s.Separators.BetweenRows, o.Settings.Separators.BetweenRows);
  takeSet(s.Separators.BetweenColumns, o.Settings.Separators.BetweenColumns);
  takeSet(s.Lines.ShowTop, o.Settings.Lines.ShowTop);
  takeSet(s.Lines.ShowBottom, o.Settings.Lines.ShowBottom);
  takeSet(s.Lines.ShowHeaderLine, o.Settings.Lines.ShowHeaderLine);
  takeSet(s.Lines.ShowFooterLine, o.Settings.Lines.ShowFooterLine);
  takeSet(s.CompactMode, o.Settings.CompactMode);
}

Blueprint::~Blueprint() = default;

std::shared_ptr<Blueprint> NewBlueprint() { return std::make_shared<Blueprint>(std::nullopt); }

Status Blueprint::Close() { return OkStatus(); }

Rendition Blueprint::Config() const { return config; }

Status Blueprint::Start(std::shared_ptr<Writer> out) {
  w = std::move(out);
  return OkStatus();
}

void Blueprint::Logger(std::shared_ptr<render::Logger> l) {
  if (l) logger = l->Named("blueprint");
}

void Blueprint::Header(const Formatting& ctx) { renderLine(ctx); }

void Blueprint::Row(const Formatting& ctx) { renderLine(ctx); }

void Blueprint::Footer(const Formatting& ctx) { renderLine(ctx); }

void Blueprint::flush() {
  line += '\n';
  // Nothing is reported from a drawing call: a failed write is dropped.
  if (w) (void)w->Write(std::string_view(line));
}

// A content line: the cells of ctx.Row.Current between vertical borders.
void Blueprint::renderLine(const Formatting& ctx) {
  if (logger->Enabled()) logger->Debug("content line " + describe(ctx));
  const std::string_view column = config.Symbols->Column();
  const bool separate = IsOn(config.Settings.Separators.BetweenColumns);
  const RowContext& row = ctx.Row;

  line.clear();
  if (IsOn(config.Borders.Left)) line += column;
  // A column below 1 wide is hidden, as on border lines: it takes no separator, and the next
  // visible column gets one only if some column before it was drawn, so content lines stay as
  // wide as border lines.
  bool drawnBefore = false;
  const int columnWidth = width::CellWidth(column);
  for (int i = 0; i < row.Widths.End(); ++i) {
    const CellContext* cell = row.Current.Find(i);
    // A horizontally merged cell is drawn once over the columns of its span, with no
    // separators inside.
    const int last = SpanEnd(row, cell, i);
    int width = row.Widths.Get(i);
    if (last > i) {
      width = 0;
      int visible = 0;
      for (int j = i; j <= last; ++j) {
        if (row.Widths.Get(j) < 1) continue;
        width += row.Widths.Get(j) + (visible > 0 && separate ? columnWidth : 0);
        ++visible;
      }
      i = last;
    }
    if (width < 1) continue;
    if (drawnBefore && separate) line += column;
    drawnBefore = true;
    if (cell == nullptr) {
      line.append(static_cast<std::size_t>(width), ' ');
      continue;
    }
    formatCell(cell->Data, width, cell->Padding, cell->Align);
  }
  if (IsOn(config.Borders.Right)) line += column;
  flush();
}

namespace {

// True when a padding text is one column per byte both as itself and as the fill it is
// repeated for: empty (a blank fills) or one printable ASCII character.
bool OneColumnPad(std::string_view pad) {
  return pad.empty() || (pad.size() == 1 && pad[0] >= 0x20 && pad[0] < 0x7F);
}

// A cell of printable ASCII `text` placed at `out` as Blueprint::placeCell places it, in exactly
// `width` bytes, which are as many columns: `left` and `right` are the padding texts, each
// empty or one printable character, and `text` fits beside them.
void PlaceAscii(char* out, std::string_view text, int width, std::string_view left,
                std::string_view right, TextAlign align) {
  const int t = static_cast<int>(text.size());
  const int pl = static_cast<int>(left.size());
  const int pr = static_cast<int>(right.size());
  const char leftFill = pl > 0 ? left[0] : ' ';
  const char rightFill = pr > 0 ? right[0] : ' ';
  const int m = width - t - pl;
  const auto fill = [&out](char c, int n) {
    internal::FillBytes(out, c, static_cast<std::size_t>(n));
    out += n;
  };
  const auto put = [&out](std::string_view s) {
    internal::CopyBytes(out, s.data(), s.size());
    out += s.size();
  };
  switch (align) {
    case TextAlign::kRight:
      fill(leftFill, width - t - pr);
      put(text);
      put(right);
      return;
    case TextAlign::kCenter: {
      const int o = (m - pr) / 2;
      fill(leftFill, o);
      put(left);
      put(text);
      put(right);
      fill(rightFill, m - o - pr);
      return;
    }
    default:
      put(left);
      put(text);
      fill(rightFill, m);
  }
}

// True when a cell of `text` beside `padding` is exactly as wide as its parts, so that the cell
// placeCell makes needs no measuring: each code point counts alone (no grapheme clusters that
// could join the text to its padding), the padding is one column per byte, and no escape
// sequence or other control, nor a lone byte (which counts 1 alone, whatever it is), is in the
// text.
bool AddsUp(std::string_view text, const Padding& padding) {
  return OneColumnPad(padding.Left) && OneColumnPad(padding.Right) && text.size() >= 2 &&
         !HasControlByte(text) && !width::GraphemeModeActive();
}

}  // namespace

// Appends `text` formatted to exactly `width` columns (when the padding strings are one column
// per character) with the cell's padding and alignment.
void Blueprint::formatCell(std::string_view text, int width, const Padding& padding,
                           TextAlign align) {
  if (width < 1) return;
  // Most cells: printable ASCII, as wide as its bytes, that fits beside one-column padding. It
  // is placed by counting alone and comes out exactly `width` columns, so nothing is measured.
  if (OneColumnPad(padding.Left) && OneColumnPad(padding.Right) && IsPrintableAscii(text)) {
    const std::size_t pads = padding.Left.size() + padding.Right.size();
    if (text.size() + pads <= static_cast<std::size_t>(width)) {
      PlaceAscii(line.Extend(static_cast<std::size_t>(width)), text, width, padding.Left,
                 padding.Right, align);
      return;
    }
  }
  formatMeasured(text, width, padding, align);
}

// formatCell's way for every other cell: it measures the text, cuts it to the room beside the
// padding, and measures the cell it made.
void Blueprint::formatMeasured(std::string_view text, int width, const Padding& padding,
                               TextAlign align) {
  const int padLeft = width::CellWidth(padding.Left);
  const int padRight = width::CellWidth(padding.Right);
  const int room = std::max(0, width - padLeft - padRight);

  std::string cut;  // only used when the text does not fit
  int textWidth = width::CellWidth(text);
  if (textWidth > room) {
    cut = CutToWidth(text, room);
    text = cut;
    textWidth = width::CellWidth(text);
  }
  const std::size_t start = line.size();
  placeCell(text, textWidth, width, Pads{padLeft, padRight}, padding, align);
  if (cut.empty() && padLeft + padRight + textWidth <= width && AddsUp(text, padding)) return;

  // Padding of other widths, and text whose width is not the sum of its parts', are made
  // exact here.
  const std::string_view cell = std::string_view(line).substr(start);
  const int cellWidth = width::CellWidth(cell);
  if (cellWidth > width) {
    std::string fitted = CutToWidth(cell, width);
    line.resize(start);
    line += fitted;
    const int fittedWidth = width::CellWidth(fitted);
    if (fittedWidth < width) line.append(static_cast<std::size_t>(width - fittedWidth), ' ');
  } else if (cellWidth < width) {
    line.append(static_cast<std::size_t>(width - cellWidth), ' ');
  }
}

// Appends the padding, `text` (`textWidth` columns) and the fill of a cell `width` columns
// wide, the padding texts `pads` wide and the fill counted as one column per repeat of them.
void Blueprint::placeCell(std::string_view text, int textWidth, int width, Pads pads,
                          const Padding& padding, TextAlign align) {
  const int padLeft = pads.left;
  const int padRight = pads.right;
  const int total = std::max(0, width - textWidth);
  const int m = total - padLeft;
  const std::string_view leftFill = padding.Left.empty() ? " " : std::string_view(padding.Left);
  const std::string_view rightFill = padding.Right.empty() ? " " : std::string_view(padding.Right);

  switch (align) {
    case TextAlign::kRight:
      AppendRepeated(line, leftFill, total - padRight);
      line += text;
      line += padding.Right;
      return;
    case TextAlign::kCenter: {
      const int o = (m - padRight) / 2;
      AppendRepeated(line, leftFill, o);
      line += padding.Left;
      line += text;
      line += padding.Right;
      AppendRepeated(line, rightFill, m - o - padRight);
      return;
    }
    default:
      line += padding.Left;
      line += text;
      AppendRepeated(line, rightFill, m);
  }
}

// Appends `fill` columns of the horizontal glyph, made up with spaces where the glyph's width
// does not divide the fill.
void Blueprint::appendSegment(std::string_view glyph, int fill) {
  if (fill <= 0) return;
  if (glyph.empty()) {
    line.append(static_cast<std::size_t>(fill), ' ');
    return;
  }
  const int glyphWidth = std::max(1, width::CellWidth(glyph));
  const std::size_t start = line.size();
  AppendRepeated(line, glyph, std::max(1, fill / glyphWidth));
  int drawn = width::CellWidth(std::string_view(line).substr(start));
  if (drawn > fill) {
    std::string fitted = CutToWidth(std::string_view(line).substr(start), fill);
    line.resize(start);
    line += fitted;
    drawn = width::CellWidth(fitted);
  } else if (drawn < fill) {
    AppendRepeated(line, glyph, (fill - drawn) / glyphWidth);
    drawn = width::CellWidth(std::string_view(line).substr(start));
  }
  if (drawn < fill) line.append(static_cast<std::size_t>(fill - drawn), ' ');
}

// A border line: horizontal segments over the visible columns, joined and ended by the glyphs
// that the line's place in the table calls for.
void Blueprint::Line(const Formatting& ctx) {
  if (logger->Enabled()) logger->Debug("border line " + describe(ctx));
  const Symbols& symbols = *config.Symbols;
  const Junction junction(symbols, ctx);
  const bool left = IsOn(config.Borders.Left);
  const bool right = IsOn(config.Borders.Right);
  const ColumnMap<int>& widths = ctx.Row.Widths;

  line.clear();
  if (widths.End() == 0) {
    if (left) line += junction.Left();
    if (right) line += junction.RightOfNothing();
    if (line.empty()) return;
    flush();
    return;
  }

  const std::string_view column = symbols.Column();
  const int columnWidth = width::CellWidth(column);
  int first = -1;
  int last = -1;
  for (int i = 0; i < widths.End(); ++i) {
    if (widths.Get(i) > 0) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first >= 0 && (Merged(ctx.Row.Current) || Merged(ctx.Row.Next))) {
    mergedLine(ctx, junction, first, last);
    return;
  }

  const std::string_view leftEnd = junction.Left();
  const std::string_view rightEnd = junction.Right();
  if (left) line += leftEnd;

  for (int i = first; i >= 0 && i <= last; ++i) {
    const int width = widths.Get(i);
    if (width <= 0) continue;
    int fill = width;
    // The ends may be wider or narrower than the vertical border of content lines.
    if (i == first && left) fill += columnWidth - width::CellWidth(leftEnd);
    if (i == last && right) fill += columnWidth - width::CellWidth(rightEnd);
    appendSegment(symbols.Row(), std::max(0, fill));

    if (i != last && IsOn(config.Settings.Separators.BetweenColumns)) {
      std::string_view joint = junction.Middle();
      if (width::CellWidth(joint) != columnWidth) {
        joint = width::CellWidth(symbols.Center()) == columnWidth ? symbols.Center() : column;
      }
      line += joint;
    }
  }
  if (right && first >= 0) line += rightEnd;
  flush();
}

// A border line around merged cells: no horizontal glyphs across a vertical span, and every
// crossing drawn with the arms it has, so that a separator that stops or starts at a span says so.
void Blueprint::mergedLine(const Formatting& ctx, const internal::Junction& junction, int first,
                           int last) {
  const Symbols& symbols = *config.Symbols;
  const ColumnMap<int>& widths = ctx.Row.Widths;
  const ColumnMap<CellContext>& above = ctx.Row.Current;
  const ColumnMap<CellContext>& below = ctx.Row.Next;
  const bool left = IsOn(config.Borders.Left);
  const bool right = IsOn(config.Borders.Right);
  const bool separate = IsOn(config.Settings.Separators.BetweenColumns);
  const int columnWidth = width::CellWidth(symbols.Column());
  const std::string_view leftEnd = junction.Left(!GoesOnBelow(above, first));
  const std::string_view rightEnd = junction.Right(!GoesOnBelow(above, last));
  if (left) line += leftEnd;
  for (int i = first; i <= last; ++i) {
    const int width = widths.Get(i);
    if (width <= 0) continue;
    int fill = width;
    if (i == first && left) fill += columnWidth - width::CellWidth(leftEnd);
    if (i == last && right) fill += columnWidth - width::CellWidth(rightEnd);
    const bool drawn = !GoesOnBelow(above, i);
    if (drawn) {
      appendSegment(symbols.Row(), std::max(0, fill));
    } else {
      line.append(static_cast<std::size_t>(std::max(0, fill)), ' ');
    }
    if (i == last || !separate) continue;
    int next = i + 1;
    while (next < last && widths.Get(next) <= 0) ++next;
    const std::string_view joint = junction.Crossing(
        !JoinedLeft(above, next), !JoinedLeft(below, next), drawn, !GoesOnBelow(above, next));
    if (joint.empty()) {
      if (drawn || !GoesOnBelow(above, next)) {
        appendSegment(symbols.Row(), columnWidth);
      } else {
        line.append(static_cast<std::size_t>(columnWidth), ' ');
      }
    } else {
      line += width::CellWidth(joint) == columnWidth ? joint : symbols.Column();
    }
  }
  if (right) line += rightEnd;
  flush();
}

}  // namespace quorvane::table::render
