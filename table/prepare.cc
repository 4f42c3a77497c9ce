// Preparation of header and row cells into line matrices, the column count, and the alignment
// and padding of each column.
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/internal/byte_scan.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "table/internal/breaking.h"
#include "table/internal/context.h"
#include "table/internal/limits.h"
#include "table/internal/prepare.h"
#include "table/internal/prepare_text.h"
#include "table/internal/settings.h"
#include "table/internal/trim.h"
#include "table/table.h"
#include "table/render/internal/cut.h"
#include "table/title.h"
#include "table/width/cell_width.h"
#include "table/width/clusters.h"
#include "table/width/styles.h"
#include "table/width/tab.h"
#include "table/width/truncate.h"
#include "table/width/width.h"
#include "table/width/wrap.h"

namespace quorvane::table {

namespace {

constexpr std::string_view kEllipsis = "…";
constexpr std::string_view kBreakMark = "↩";

std::string ExpandTabs(std::string_view text) {
  const std::string spaces(static_cast<size_t>(width::TabWidth()), ' ');
  std::string out;
  out.reserve(text.size() + spaces.size());
  for (char c : text) {
    if (c == '\t') {
      out += spaces;
    } else {
      out += c;
    }
  }
  return out;
}

// How the lines of one section's cells are fitted to their limits.
struct FitRules {
  Wrap wrapMode = kWrapNone;
  // Normal wrapping drops the blanks at its breaks only when both trimming switches are on.
  bool bothTrims = false;
  bool autoFormat = false;
  // The column cannot widen (a stream's, or one narrowed by a width rule): normal wrapping
  // breaks a word wider than the limit instead of widening the line to it.
  bool breakLongWords = false;
};

// Appends to `out` one line of a cell fitted to `limit` (at least 1) under the wrap mode:
// wrapped into lines, cut with an ellipsis (or broken where the ellipsis leaves no room for a
// character), or broken into marked pieces; under any other mode it stays as it is.
void FitLine(std::string_view line, int limit, const FitRules& rules, LinePool& pool,
             std::vector<std::string_view>& out) {
  switch (rules.wrapMode) {
    case kWrapNormal: {
      if (rules.breakLongWords) {
        for (std::string& l : internal::WrapFitting(line, limit, rules.bothTrims))
          out.push_back(pool.Keep(std::move(l)));
        break;
      }
      width::Wrapped w = rules.bothTrims ? width::WrapString(line, limit)
                                         : width::WrapStringWithSpaces(line, limit);
      for (std::string& l : w.lines) out.push_back(pool.Keep(std::move(l)));
      break;
    }
    case kWrapTruncate: {
      if (width::Width(line) <= limit) {
        out.push_back(line);
        break;
      }
      const int ellipsis = width::Width(kEllipsis);
      std::string cut = limit > ellipsis ? render::internal::CutClosed(line, limit - ellipsis, kEllipsis) : "";
      if (width::Width(cut) > ellipsis) {
        out.push_back(pool.Keep(std::move(cut)));
        break;
      }
      // No room for the marker beside a character: a cut would show nothing of the text, so it
      // is broken between clusters instead.
      for (std::string& piece : width::BreakClusters(line, limit))
        out.push_back(pool.Keep(std::move(piece)));
      break;
    }
    case kWrapBreak:
      for (std::string& piece : internal::BreakLine(line, limit))
        out.push_back(pool.Keep(std::move(piece)));
      break;
    default:
      out.push_back(line);
  }
}

// True when `text` (with no control byte) has no blank at either end, no two blanks in a row
// and no blank but the ASCII space: normal wrapping then gives it back unchanged when it fits.
bool SingleSpaced(std::string_view text) {
  // No byte that a blank starts with, none to look at: the space, and the first bytes of the
  // other blanks (U+0085, U+00A0, U+1680, U+2000 to U+205F, U+3000).
  const bool mayHoldBlank = std::any_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c == ' ' || c == 0xC2 || (c >= 0xE1 && c <= 0xE3);
  });
  if (!mayHoldBlank) return true;
  bool blank = true;  // a blank first character counts as two in a row
  for (size_t pos = 0; pos < text.size();) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      const bool space = c == ' ';
      if (space && blank) return false;
      blank = space;
      ++pos;
      continue;
    }
    const DecodedRune d = DecodeRune(text, pos);
    if (IsWhiteSpace(d.rune)) return false;
    blank = false;
    pos += static_cast<size_t>(d.size);
  }
  return !blank || text.empty();
}

// True when a line without control bytes comes out of FitLine as it went in: no limit, or one it
// fits under a mode that leaves fitting text alone. Rows that fit their columns skip the
// fitting this way. `ascii`: the text is known to be printable ASCII, one column a byte.
bool FitsAsIs(std::string_view text, int limit, const FitRules& rules, bool ascii) {
  if (limit <= 0) return true;
  // Text without control bytes is never wider than its bytes: one that many bytes long fits
  // unmeasured.
  const auto within = [&] {
    return static_cast<int>(text.size()) <= limit || (!ascii && width::CellWidth(text) <= limit);
  };
  switch (rules.wrapMode) {
    case kWrapNormal:
      if (ascii) {
        // The space is the only blank.
        return within() && (text.empty() || (text.front() != ' ' && text.back() != ' ')) &&
               !HasDoubleSpace(text);
      }
      return within() && SingleSpaced(text);
    case kWrapTruncate:
      return within();
    case kWrapBreak:
      return false;
    default:
      return true;
  }
}

// Keeps a cell's colour and link inside the cell: the lines of `out` from `first` on are one
// cell's, and a style open at the end of one of them is closed there and opened again on the
// next.
void CarryStyles(std::vector<std::string_view>& out, size_t first, LinePool& pool) {
  const std::span<const std::string_view> lines(out.data() + first, out.size() - first);
  if (!width::NeedsStyleCarry(lines)) return;
  std::vector<std::string> carried = width::CloseStylesPerLine(lines);
  for (size_t i = 0; i < carried.size(); ++i) out[first + i] = pool.Keep(std::move(carried[i]));
}

// Appends to `out` the visual lines of one trimmed cell: its tabs expanded, auto-formatted when
// the section asks for it, split at line feeds, and each line fitted to `limit` (0: no limit).
// Text made here is kept in the pool.
void PrepareCell(std::string_view text, int limit, const FitRules& rules, LinePool& pool,
                 std::vector<std::string_view>& out) {
  // One pass over the (usually short) text instead of a search per character kind.
  bool hasTab = false, hasNewline = false;
  if (HasControlByte(text)) {
    hasTab = text.find('\t') != std::string_view::npos;
    hasNewline = text.find('\n') != std::string_view::npos;
  }
  if (hasTab) text = pool.Keep(ExpandTabs(text));
  if (rules.autoFormat) {
    text = pool.Keep(AutoFormatTitle(text));
    hasNewline = text.find('\n') != std::string_view::npos;
  }
  const size_t first = out.size();
  for (size_t start = 0;;) {
    const size_t nl = hasNewline ? text.find('\n', start) : std::string_view::npos;
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (limit > 0) {
      FitLine(line, limit, rules, pool, out);
    } else {
      out.push_back(line);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  CarryStyles(out, first, pool);
}

// Lays the lines of every cell side by side at the end of the pool: line k holds each cell's
// k-th line, or "" where a cell has fewer. Returns the number of lines.
int LayOut(std::span<const std::vector<std::string_view>> cellLines, LinePool& pool) {
  size_t numLines = 0;
  for (const auto& lines : cellLines) numLines = std::max(numLines, lines.size());
  const size_t n = cellLines.size();
  const size_t offset = pool.cells.size();
  pool.cells.resize(offset + numLines * n);
  for (size_t i = 0; i < n; ++i) {
    const auto& lines = cellLines[i];
    for (size_t k = 0; k < lines.size(); ++k) pool.cells[offset + k * n + i] = lines[k];
  }
  return static_cast<int>(numLines);
}

// Appends to `out` the line `line` of a cell fitted to `room` again after its column came out
// narrower than the line: wrapped in the section's wrap mode (no wrapping counts as normal
// wrapping), and shortened with the marker only in the truncating mode, where the marker
// fits. What still does not fit is broken between grapheme clusters, so nothing is lost.
void RefitLine(std::string_view line, int room, const FitRules& rules, LinePool& pool,
               std::vector<std::string_view>& out) {
  if (width::CellWidth(line) <= room) {
    out.push_back(line);
    return;
  }
  if (rules.wrapMode == kWrapTruncate) {
    const int marker = width::Width(kEllipsis);
    if (room > marker) {
      out.push_back(pool.Keep(render::internal::CutClosed(line, room, kEllipsis)));
      return;
    }
  }
  if (rules.wrapMode == kWrapBreak) {
    // Broken between clusters, each cut marked where the marker fits beside a character.
    const int marker = width::Width(kBreakMark);
    const bool marked = room > marker;
    std::vector<std::string> pieces = width::BreakClusters(line, marked ? room - marker : room);
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (marked && i + 1 < pieces.size()) pieces[i] += kBreakMark;
      out.push_back(pool.Keep(std::move(pieces[i])));
    }
    return;
  }
  std::vector<std::string_view> wrapped;
  FitRules wrap = rules;
  wrap.wrapMode = kWrapNormal;
  wrap.breakLongWords = true;
  FitLine(line, room, wrap, pool, wrapped);
  for (std::string_view l : wrapped) {
    if (width::CellWidth(l) <= room) {
      out.push_back(l);
      continue;
    }
    for (std::string& piece : width::BreakClusters(l, room)) out.push_back(pool.Keep(std::move(piece)));
  }
}


using Merges = render::ColumnMap<render::MergeState>;

// The drawn width of column `col` of a line with the merges `merges` (none: nullptr): a cell
// that starts a horizontal span is drawn over the span's visible columns and the separators
// between them, as the line renderer draws it.
int DrawnWidth(const renderContext& ctx, const Merges* merges, int col) {
  const render::MergeState* ms = merges ? merges->Find(col) : nullptr;
  if (ms == nullptr || !ms->Horizontal.Present || !ms->Horizontal.Start) {
    return ctx.widths.Get(col);
  }
  const bool separate = IsOn(ctx.cfg.Settings.Separators.BetweenColumns) && ctx.cfg.Symbols;
  const int sep = separate ? width::CellWidth(ctx.cfg.Symbols->Column()) : 0;
  const int last = std::min(ctx.numCols, col + std::max(1, ms->Horizontal.Span)) - 1;
  int w = 0, visible = 0;
  for (int j = col; j <= last; ++j) {
    if (ctx.widths.Get(j) < 1) continue;
    w += ctx.widths.Get(j) + (visible > 0 ? sep : 0);
    ++visible;
  }
  return w;
}

// Room for text in column `col` of a section: the cell's drawn width less the section's
// padding.
int RoomOf(const renderContext& ctx, const CellConfig& section, int col, const Merges* merges) {
  const Padding& p = section.Padding.For(static_cast<size_t>(col));
  return DrawnWidth(ctx, merges, col) - width::CellWidth(p.Left) - width::CellWidth(p.Right);
}

// Widens a column narrower than a character of `m` it must show: a line can be broken between
// characters, not inside one.
void WidenToCharacters(renderContext& ctx, const LineMatrix& m, const CellConfig& section,
                       const Merges* merges) {
  const int n = ctx.numCols;
  for (int k = 0; k < m.numLines; ++k) {
    const auto line = m.Line(ctx.pool, k);
    for (int c = 0; c < m.numCells && c < n; ++c) {
      if (ctx.widths.Get(c) < 1) continue;  // a hidden column
      const std::string_view cell = line[static_cast<size_t>(c)];
      const int room = RoomOf(ctx, section, c, merges);
      if (width::CellWidth(cell) <= room) continue;
      const int need = std::max(1, width::WidestCluster(cell)) - room;
      if (need <= 0) continue;
      const int w = ctx.widths.Get(c) + need;
      ctx.widths.Set(c, w);
    }
  }
}

// Whether a line of `m` is wider than its visible column's room.
bool HasOverWideLine(const renderContext& ctx, const LineMatrix& m, const CellConfig& section,
                     const Merges* merges) {
  const int n = ctx.numCols;
  for (int k = 0; k < m.numLines; ++k) {
    const auto line = m.Line(ctx.pool, k);
    for (int c = 0; c < m.numCells && c < n; ++c) {
      if (ctx.widths.Get(c) > 0 &&
          width::CellWidth(line[static_cast<size_t>(c)]) > RoomOf(ctx, section, c, merges)) {
        return true;
      }
    }
  }
  return false;
}

// Whether cell `col` starts a horizontal span and draws its text: a cell that continues a span
// from the row above is blank.
bool StartsSpan(const Merges* merges, int col) {
  const render::MergeState* ms = merges ? merges->Find(col) : nullptr;
  if (ms == nullptr || !ms->Horizontal.Present || !ms->Horizontal.Start || ms->Horizontal.Span < 2) {
    return false;
  }
  return !(ms->Vertical.Present && !ms->Vertical.Start) &&
         !(ms->Hierarchical.Present && !ms->Hierarchical.Start);
}

// What a cell can be prepared again from: its text as given (trimmed), the content limit it was
// prepared to (0: none) and the fitting rules it was prepared under.
struct GivenCell {
  std::string_view text;
  int limit = 0;
  FitRules rules;
};

// Where the cells of one header, row or footer can be prepared again from. A row's cells are
// its stored ones, prepared under the rules of the pass; the header's and the footer's are
// what they kept when given, and only a title over a span is prepared again from them, so that
// an unmerged title keeps the lines it was given.
struct Source {
  std::span<const std::string_view> text;
  std::span<const int> limit;
  FitRules rules;
  bool spansOnly = false;

  std::optional<GivenCell> Cell(int c, const Merges* merges) const {
    const size_t i = static_cast<size_t>(c);
    if (i >= text.size() || (spansOnly && !StartsSpan(merges, c))) return std::nullopt;
    return GivenCell{text[i], i < limit.size() ? limit[i] : 0, rules};
  }
};

// Whether a title over a span was prepared to a limit narrower than the span gives it: a
// limit of its own column, applied before the span was known.
bool NarrowerThanItsSpan(const renderContext& ctx, const CellConfig& section, int c,
                         const GivenCell& given, const Merges* merges) {
  return c < ctx.numCols && ctx.widths.Get(c) > 0 && given.limit > 0 && StartsSpan(merges, c) &&
         given.limit < RoomOf(ctx, section, c, merges);
}

// Appends to `lines` the lines of cell `c` of `m` fitted to its column's room. With `given`
// (the cell's text as given), a cell too wide, or a title over a span prepared narrower than
// the span, is prepared again as a whole at the room, so that its lines come out even and fill
// the span; without it (an unmerged title keeps its prepared lines), each line too wide is
// fitted on its own.
void RefitCell(renderContext& ctx, const LineMatrix& m, const CellConfig& section,
               const FitRules& rules, int c, const std::optional<GivenCell>& given,
               const Merges* merges, std::vector<std::string_view>& lines) {
  const int n = ctx.numCols;
  const size_t i = static_cast<size_t>(c);
  const int room = c < n ? RoomOf(ctx, section, c, merges) : 0;
  const bool visible = c < n && ctx.widths.Get(c) > 0;
  bool again = given && NarrowerThanItsSpan(ctx, section, c, *given, merges);
  for (int k = 0; k < m.numLines && visible && !again; ++k) {
    again = width::CellWidth(m.Line(ctx.pool, k)[i]) > room;
  }
  if (again && given) {
    std::vector<std::string_view> prepared;
    // Only normal wrapping is done here; the other modes fit each line below.
    FitRules fitting = given->rules;
    fitting.breakLongWords = true;
    PrepareCell(given->text, fitting.wrapMode == kWrapNormal ? room : 0, fitting, ctx.pool,
                prepared);
    for (std::string_view l : prepared) RefitLine(l, room, given->rules, ctx.pool, lines);
    CarryStyles(lines, 0, ctx.pool);
    return;
  }
  for (int k = 0; k < m.numLines; ++k) {
    const std::string_view cell = m.Line(ctx.pool, k)[i];
    if (!visible || width::CellWidth(cell) <= room) {
      lines.push_back(cell);
    } else {
      RefitLine(cell, room, rules, ctx.pool, lines);
    }
  }
  // A cell's lines below its last text are blank in the matrix; only the text counts.
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  CarryStyles(lines, 0, ctx.pool);
}

// Fits again the cells of one header, row or footer whose lines are wider than their cells, or
// that lie over a span wider than they were prepared for.
void RefitMatrix(renderContext& ctx, LineMatrix& m, const CellConfig& section,
                 const FitRules& rules, const Source& source, const Merges* merges) {
  bool needed = HasOverWideLine(ctx, m, section, merges);
  for (int c = 0; c < m.numCells && !needed; ++c) {
    const std::optional<GivenCell> given = source.Cell(c, merges);
    needed = given && NarrowerThanItsSpan(ctx, section, c, *given, merges);
  }
  if (!needed) return;
  std::vector<std::vector<std::string_view>> cellLines(static_cast<size_t>(m.numCells));
  for (int c = 0; c < m.numCells; ++c) {
    RefitCell(ctx, m, section, rules, c, source.Cell(c, merges), merges,
              cellLines[static_cast<size_t>(c)]);
  }
  m.offset = ctx.pool.cells.size();
  m.stored = nullptr;
  m.withinLimits = false;
  m.numLines = LayOut(cellLines, ctx.pool);
}

bool HasSpan(const Merges* merges) {
  for (int c = 0; merges != nullptr && c < merges->End(); ++c) {
    if (StartsSpan(merges, c)) return true;
  }
  return false;
}
}  // namespace

namespace internal {

std::string_view Trimmed(const Config& config, std::string_view text) {
  // A visible ASCII character is never trimmed: a cell that starts and ends with one, as most
  // do, is left as it is without decoding its ends.
  const auto visible = [](char c) { return c > 0x20 && c < 0x7F; };
  if (!text.empty() && visible(text.front()) && visible(text.back())) return text;
  return TrimCell(text, IsOn(config.Behavior.TrimSpace), IsOn(config.Behavior.TrimTab));
}

SectionPlan PlanSection(const Config& config, const CellConfig& section, int numCells) {
  CellConfig adjusted;
  const CellConfig* cfg = &section;
  // A table width limit without any fixed widths is shared out evenly as a per-cell limit.
  if (config.MaxWidth > 0 && config.Widths.Global < 1 && config.Widths.PerColumn.empty() &&
      numCells > 0) {
    adjusted = section;
    adjusted.ColMaxWidths.Global = config.MaxWidth / numCells;
    cfg = &adjusted;
  }
  SectionPlan plan;
  plan.numCells = numCells;
  plan.limit.resize(static_cast<size_t>(numCells));
  for (int i = 0; i < numCells; ++i) {
    const Padding& pad = section.Padding.For(static_cast<size_t>(i));
    plan.limit[static_cast<size_t>(i)] = ContentMaxWidth(
        config, i, *cfg, width::CellWidth(pad.Left), width::CellWidth(pad.Right));
  }
  return plan;
}

int ContentMaxWidth(const Config& config, int col, const CellConfig& section, int padLeft,
                    int padRight) {
  int constraint = 0;
  if ((config.Widths.Global >= 1 || !config.Widths.PerColumn.empty()) &&
             (MapperGet(config.Widths.PerColumn, col) > 0 || config.Widths.Global > 0)) {
    const int fixed = MapperGet(config.Widths.PerColumn, col);
    constraint = fixed > 0 ? fixed : config.Widths.Global;
  } else if (MapperGet(section.ColMaxWidths.PerColumn, col) > 0) {
    constraint = MapperGet(section.ColMaxWidths.PerColumn, col);
  } else if (section.ColMaxWidths.Global > 0) {
    constraint = section.ColMaxWidths.Global;
  } else if (config.MaxWidth > 0 && section.Formatting.AutoWrap != kWrapNone) {
    constraint = config.MaxWidth;
  }
  return std::max(0, constraint - padLeft - padRight);
}

LineMatrix PrepareInto(const Config& config, std::span<const std::string> cells,
                       const CellConfig& section, const SectionPlan& plan, LinePool& pool) {
  const std::vector<std::string_view> views(cells.begin(), cells.end());
  return PrepareInto(config, views, section, plan, pool);
}

LineMatrix PrepareInto(const Config& config, std::span<const std::string_view> cells,
                       const CellConfig& section, const SectionPlan& plan, LinePool& pool) {
  // The pool's scratch list is reused from row to row: no allocation per row.
  std::vector<std::string_view> trimmed = std::move(pool.trimmed);
  TrimCells(config, cells, trimmed);
  LineMatrix m = PrepareTrimmed(config, trimmed, section, plan, pool);
  pool.trimmed = std::move(trimmed);
  return m;
}

void TrimCells(const Config& config, std::span<const std::string_view> cells,
               std::vector<std::string_view>& trimmed) {
  trimmed.clear();
  for (const std::string_view cell : cells) trimmed.push_back(Trimmed(config, cell));
}

LineMatrix PrepareTrimmed(const Config& config, std::span<const std::string_view> cells,
                          const CellConfig& section, const SectionPlan& plan, LinePool& pool,
                          const std::string_view* stored) {
  const int n = static_cast<int>(cells.size());
  LineMatrix m;
  m.offset = pool.cells.size();
  m.numCells = n;
  if (n == 0) return m;
  const FitRules rules{section.Formatting.AutoWrap,
                       IsOn(config.Behavior.TrimSpace) && IsOn(config.Behavior.TrimTab),
                       IsOn(section.Formatting.AutoFormat), plan.breakLongWords};
  const auto limitOf = [&](int i) {
    return i < plan.numCells ? plan.limit[static_cast<size_t>(i)] : 0;
  };

  // Most rows are cells of one line that need no change: they go in as views, or stay the
  // stored row's views when trimming left them whole too.
  if (!rules.autoFormat) {
    bool plain = true;
    bool untrimmed = stored != nullptr;
    // Normal wrapping and truncation measure a cell against its limit to leave it alone.
    bool measured = rules.wrapMode == kWrapNormal || rules.wrapMode == kWrapTruncate;
    for (int i = 0; i < n && plain; ++i) {
      const std::string_view text = cells[static_cast<size_t>(i)];
      const int limit = limitOf(i);
      // Printable ASCII, most cells, is scanned once: it holds no control byte either.
      const bool ascii = IsPrintableAscii(text);
      plain = (ascii || !HasControlByte(text)) && FitsAsIs(text, limit, rules, ascii);
      untrimmed = untrimmed && text.data() == stored[i].data() && text.size() == stored[i].size();
      measured = measured && limit > 0;
    }
    if (plain) {
      m.numLines = 1;
      m.withinLimits = measured;
      if (untrimmed) {
        m.stored = stored;
      } else {
        pool.cells.insert(pool.cells.end(), cells.begin(), cells.end());
      }
      return m;
    }
  }

  // The lines of every cell, then laid side by side.
  std::vector<std::vector<std::string_view>>& cellLines = pool.scratch;
  if (cellLines.size() < static_cast<size_t>(n)) cellLines.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::vector<std::string_view>& lines = cellLines[static_cast<size_t>(i)];
    lines.clear();
    PrepareCell(cells[static_cast<size_t>(i)], limitOf(i), rules, pool, lines);
  }
  m.numLines = LayOut(std::span(cellLines).first(static_cast<size_t>(n)), pool);
  return m;
}

OwnedLines PrepareContent(const Config& config, std::span<const std::string> cells,
                          const CellConfig& section) {
  LinePool pool;
  const SectionPlan plan = PlanSection(config, section, static_cast<int>(cells.size()));
  const LineMatrix m = PrepareInto(config, cells, section, plan, pool);
  OwnedLines lines(static_cast<size_t>(m.numLines));
  for (int k = 0; k < m.numLines; ++k) {
    for (std::string_view cell : m.Line(pool, k)) lines[static_cast<size_t>(k)].emplace_back(cell);
  }
  return lines;
}

Status PrepareRows(renderContext& ctx, const RowStore& rows,
                   const OwnedLines& headers, size_t footerLines) {
  const Settings& settings = *ctx.settings;
  const Config& config = settings.config;
  SectionPlan plan;
  // Under limits, each row is first counted at the fewest bytes it can draw as, so that a table
  // past the size limit is refused before its line matrix is laid out or its tabs expanded.
  const bool bounded = settings.limits.MaxBytes > 0 || settings.limits.Check;
  const bool sized = settings.limits.MaxBytes > 0;
  const uint64_t floorBytes = sized ? LineBytesFloor(config, headers, ctx.numCols) : 0;
  const bool whole = sized && RowsDrawnWhole(settings);
  uint64_t floorSize = BytesOf(headers.size() + footerLines, floorBytes);
  // A row that preparing leaves as it was stays the store's, unless a later step of the pass
  // changes cells in place: merging blanks the cells under a span, decimal alignment pads.
  bool changesCells = settings.row.merge != kMergeNone;
  for (int c = 0; c < ctx.numCols && !changesCells; ++c) {
    changesCells = settings.row.IsDecimal(static_cast<size_t>(c));
  }
  if (changesCells) ctx.pool.cells.reserve(rows.size() * static_cast<size_t>(ctx.numCols));
  std::vector<std::string_view> trimmed;  // each row trimmed once, for the floors and preparing
  for (const auto& row : rows) {
    TrimCells(config, row, trimmed);
    if (bounded) {
      if (sized) floorSize = AddBytes(floorSize, RowBytesFloor(config, trimmed, floorBytes, whole));
      if (Status s = WithinLimits(settings.limits, floorSize); !s.ok()) return s;
    }
    const int n = static_cast<int>(row.size());
    if (plan.numCells != n) plan = PlanSection(config, config.Row, n);
    ctx.rowLines.push_back(PrepareTrimmed(config, trimmed, config.Row, plan, ctx.pool,
                                          changesCells ? nullptr : row.data()));
  }
  return OkStatus();
}

void EvenOutCells(renderContext& ctx, LineMatrix& lines) {
  // Merging is off: only evens out the cell count. Every line of a pooled matrix already has
  // the same count, so only a matrix of lines without cells could need widening.
  if (lines.numLines == 0 || lines.numCells > 0) return;
  const int target = ctx.numCols;
  if (target == 0) return;
  const size_t offset = ctx.pool.cells.size();
  ctx.pool.cells.resize(offset + static_cast<size_t>(lines.numLines) * target);
  lines.offset = offset;
  lines.numCells = target;
}

void RefitLines(renderContext& ctx, const mergeContext& mctx,
                const RowStore& rows, const GivenCells& givenHeader,
                const GivenCells& givenFooter, const std::function<int(int)>& measured) {
  const int n = ctx.numCols;
  // Every line fits a column at least as wide as its section's widest cell: only a column made
  // narrower than that (fixed, shrunk or fitted) can hold a line that does not fit. A title
  // over a span may also have been prepared narrower than the span.
  bool narrowed = false;
  for (int j = 0; j < n && !narrowed; ++j) {
    const int w = ctx.widths.Get(j);
    narrowed = w > 0 && w < measured(j);
  }
  const Config& config = ctx.settings->config;
  const auto rowMerges = [&](size_t r) {
    return r < mctx.rowMerges.size() ? &mctx.rowMerges[r] : nullptr;
  };
  bool spans = HasSpan(&mctx.headerMerges) || HasSpan(&mctx.footerMerges);
  for (size_t r = 0; r < mctx.rowMerges.size() && !spans; ++r) spans = HasSpan(rowMerges(r));
  if (!narrowed && !spans) return;
  if (narrowed) {
    WidenToCharacters(ctx, ctx.headerLines, config.Header, &mctx.headerMerges);
    for (size_t r = 0; r < ctx.rowLines.size(); ++r) {
      WidenToCharacters(ctx, ctx.rowLines[r], config.Row, rowMerges(r));
    }
    WidenToCharacters(ctx, ctx.footerLines, config.Footer, &mctx.footerMerges);
  }

  const bool bothTrims = IsOn(config.Behavior.TrimSpace) && IsOn(config.Behavior.TrimTab);
  const auto rulesOf = [&](const CellConfig& section) {
    return FitRules{section.Formatting.AutoWrap, bothTrims, IsOn(section.Formatting.AutoFormat)};
  };
  // The header and the footer are prepared again only under the settings they were given with.
  const auto fixed = [](const GivenCells& given, std::vector<std::string_view>& text) {
    text.assign(given.cells.begin(), given.cells.end());
    return Source{text, given.limit,
                  FitRules{given.wrapMode, given.bothTrims, given.autoFormat}, true};
  };
  std::vector<std::string_view> text;
  RefitMatrix(ctx, ctx.headerLines, config.Header, rulesOf(config.Header), fixed(givenHeader, text),
              &mctx.headerMerges);
  const FitRules rowRules = rulesOf(config.Row);
  SectionPlan plan;
  for (size_t r = 0; r < ctx.rowLines.size(); ++r) {
    if (!narrowed && !HasSpan(rowMerges(r))) continue;
    TrimCells(config, rows[r], text);
    const int cells = static_cast<int>(rows[r].size());
    if (plan.numCells != cells) plan = PlanSection(config, config.Row, cells);
    RefitMatrix(ctx, ctx.rowLines[r], config.Row, rowRules, Source{text, plan.limit, rowRules},
                rowMerges(r));
  }
  RefitMatrix(ctx, ctx.footerLines, config.Footer, rulesOf(config.Footer),
              fixed(givenFooter, text), &mctx.footerMerges);
}

GivenCells GivenCellsOf(const Config& config, std::span<const std::string> cells,
                        const CellConfig& section) {
  GivenCells given;
  for (const std::string& cell : cells) given.cells.emplace_back(Trimmed(config, cell));
  given.limit = PlanSection(config, section, static_cast<int>(cells.size())).limit;
  given.wrapMode = section.Formatting.AutoWrap;
  given.bothTrims = IsOn(config.Behavior.TrimSpace) && IsOn(config.Behavior.TrimTab);
  given.autoFormat = IsOn(section.Formatting.AutoFormat);
  return given;
}

}  // namespace internal

std::vector<std::string> internal::PrepareWrapped(std::string_view text, int limit) {
  LinePool pool;
  std::vector<std::string_view> lines;
  const FitRules rules{kWrapNormal, /*bothTrims=*/true, /*autoFormat=*/false,
                       /*breakLongWords=*/true};
  PrepareCell(text, std::max(1, limit), rules, pool, lines);
  return {lines.begin(), lines.end()};
}

}  // namespace quorvane::table
