// The output formats as the last stage of a pass: the table's header, rows, footer, caption,
// alignments and merged cells handed to the format writers (table/format/) instead of drawn.
#include <algorithm>
#include <string>

#include "table/format/internal/document.h"
#include "table/internal/fan_out.h"
#include "table/internal/draw.h"
#include "table/internal/limits.h"
#include "table/internal/merge.h"
#include "table/internal/prepare.h"
#include "table/internal/settings.h"
#include "table/table.h"
#include "table/width/grapheme.h"
#include "table/width/width.h"

namespace quorvane::table {

namespace {

format::ColumnAlign AlignOf(const Align& a) {
  if (a.empty()) return format::ColumnAlign::kNone;
  if (a == kAlignLeft || a == kAlignNone) return format::ColumnAlign::kLeft;
  if (a == kAlignCenter) return format::ColumnAlign::kCenter;
  // Right, and the alignments of numbers.
  return format::ColumnAlign::kRight;
}

// One header or footer row from its prepared lines: a cell's lines joined by line feeds.
std::vector<std::string> JoinLines(const OwnedLines& lines) {
  std::vector<std::string> cells;
  for (const auto& line : lines) {
    if (cells.size() < line.size()) cells.resize(line.size());
    for (size_t c = 0; c < line.size(); ++c) {
      cells[c] += '\n';
      cells[c] += line[c];
    }
  }
  for (std::string& text : cells) {
    text.erase(0, 1);  // the first line's separator
    // A shorter cell is filled with empty lines to its row's height; they are no text of its.
    while (!text.empty() && text.back() == '\n') text.pop_back();
  }
  return cells;
}

format::Row ViewOf(const std::vector<std::string>& cells) {
  format::Row row(cells.size());
  for (size_t c = 0; c < cells.size(); ++c) row[c].text = cells[c];
  return row;
}

// The newer field wins over the older one.
int ModeOf(const CellConfig& section) {
  return static_cast<int>(section.Merging.Mode != kMergeNone ? section.Merging.Mode
                                                             : section.Formatting.MergeMode);
}

format::MergeRule RuleOf(const CellConfig& section, int columns, int rows) {
  format::MergeRule rule;
  rule.mode = ModeOf(section);
  if (section.Merging.ByColumnIndex) {
    for (int c = 0; c < columns; ++c) rule.columns.push_back(MapperGet(*section.Merging.ByColumnIndex, c));
  }
  if (section.Merging.ByRowIndex) {
    for (int r = 0; r < rows; ++r) rule.rows.push_back(MapperGet(*section.Merging.ByRowIndex, r));
  }
  return rule;
}

}  // namespace

struct Table::FormatStream {
  format::Layout layout;
  std::shared_ptr<render::StickyWriter> output;
  int numCols = 0;   // fixed when the opening is written
  int rowCount = 0;
  bool opened = false;
  bool closed = false;
  bool lateHeader = false;  // Header was called once the opening was written
};

void Table::noteFormatHeaderAfterStart() {
  if (formatStream->opened) formatStream->lateHeader = true;
}

Option WithFormat(Format f, LineEnding ending) {
  return [f, ending](Table& t) {
    t.outputFormat = f;
    t.lineEnding = ending;
  };
}

Status Table::checkFormatSettings() const {
  const auto name = [this]() -> std::string {
    switch (outputFormat) {
      case Format::kMarkdown:
        return "Markdown";
      case Format::kCSV:
        return "CSV";
      case Format::kTSV:
        return "TSV";
      case Format::kHTML:
        return "HTML";
      case Format::kLaTeX:
        return "LaTeX";
      case Format::kText:
        break;
    }
    return "text";
  };
  if (outputFormat < Format::kText || outputFormat > Format::kLaTeX) {
    return Error(ErrorKind::kInvalidArgument, "WithFormat: unknown format " + std::to_string(static_cast<int>(outputFormat)));
  }
  if (fitWidth) {
    return Error(ErrorKind::kInvalidArgument, "WithFitWidth: fitting to a width belongs to the drawn table; the " + name() +
                 " format has no width, leave WithFitWidth out");
  }
  if (rendererSet) {
    return Error(ErrorKind::kInvalidArgument, "WithRenderer: borders and glyph styles belong to the drawn table; the " + name() +
                 " format has none, leave WithRenderer out");
  }
  if (IsOn(config.Behavior.AutoHide)) {
    return Error(ErrorKind::kInvalidArgument,
                 "Behavior.AutoHide: hiding empty columns belongs to the drawn table; the " + name() +
                     " format keeps every column, leave AutoHide off");
  }
  if ((outputFormat == Format::kCSV || outputFormat == Format::kTSV) && !caption.Text.empty() &&
      caption.Spot != kCaptionNone) {
    return Error(ErrorKind::kInvalidArgument, "WithCaption: " + name() + " has no place for a caption; leave it out");
  }
  return checkSettings(resolveSettings());
}

format::Layout Table::formatLayout(int columns) const {
  format::Layout layout;
  layout.format = outputFormat;
  layout.ending = lineEnding;
  layout.columns = columns;
  const auto aligns = [&](const CellConfig& section) {
    const auto map = internal::BuildAligns(section, columns);
    std::vector<format::ColumnAlign> out;
    out.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) out.push_back(AlignOf(map.Get(c)));
    return out;
  };
  layout.headerAligns = aligns(config.Header);
  layout.bodyAligns = aligns(config.Row);
  layout.footerAligns = aligns(config.Footer);
  if (caption.Spot != kCaptionNone) {
    layout.caption = caption.Text;
    layout.captionBelow = caption.Spot >= kCaptionBottomLeft;
  }
  return layout;
}

format::Row Table::formatCells(std::span<const std::string_view> cells) const {
  format::Row row(cells.size());
  for (size_t c = 0; c < cells.size(); ++c) row[c].text = internal::Trimmed(config, cells[c]);
  return row;
}

Status Table::renderFormat() {
  ensureInitialized();
  if (config.Stream.Enable) {
    return Error(ErrorKind::kFailedPrecondition, "Render called on a streaming table; use Start, Append and Close");
  }
  if (Status s = checkFormatSettings(); !s.ok()) return s;
  if (Status s = internal::CheckMerging(config, false); !s.ok()) return s;
  const width::ScopedGraphemeMode graphemes(graphemeWidth);
  const int columns = maxColumns();
  format::Document doc;
  doc.layout = formatLayout(columns);
  const std::vector<std::string> headerCells = JoinLines(stored.headers);
  const std::vector<std::string> footerCells = JoinLines(stored.footers);
  if (!stored.headers.empty()) {
    std::vector<format::Row> one{ViewOf(headerCells)};
    format::FindSpans(one, RuleOf(config.Header, columns, 1));
    doc.header = std::move(one.front());
  }
  doc.body.reserve(stored.rows.size());
  for (const auto& cells : stored.rows) doc.body.push_back(formatCells(cells));
  format::FindSpans(doc.body, RuleOf(config.Row, columns, static_cast<int>(stored.rows.size())));
  if (!stored.footers.empty()) {
    std::vector<format::Row> one{ViewOf(footerCells)};
    format::FindSpans(one, RuleOf(config.Footer, columns, 1));
    doc.footer = std::move(one.front());
  }
  if (outputFormat == Format::kMarkdown) doc.layout.widths = format::MarkdownWidths(doc);
  const std::string text = format::Write(doc);
  if (Status s = internal::WithinLimits(limits, text.size()); !s.ok()) return s;
  auto output = std::make_shared<render::StickyWriter>(
      internal::Counted(writer, counters, config.Counter));
  (void)render::WriteLines(*output, text);  // the writer keeps the first failure
  (void)output->Flush();
  return output->failure();
}

// The opening needs the column count: from the header or Stream.Widths at Start, else from the
// first row or the footer.
Status Table::openFormat(int columns) {
  FormatStream& s = *formatStream;
  s.layout = formatLayout(columns);
  s.numCols = columns;
  if (outputFormat == Format::kMarkdown) {
    s.layout.widths.assign(static_cast<size_t>(columns), 3);
    for (int c = 0; c < columns; ++c) {
      int& w = s.layout.widths[static_cast<size_t>(c)];
      w = std::max(w, MapperGet(config.Stream.Widths.PerColumn, c));
    }
    if (!stored.headers.empty()) {
      const std::vector<std::string> header = JoinLines(stored.headers);
      for (size_t c = 0; c < header.size() && c < s.layout.widths.size(); ++c) {
        s.layout.widths[c] = std::max(s.layout.widths[c], format::MarkdownWidth(header[c]));
      }
    }
  }
  s.opened = true;
  const std::vector<std::string> headerCells = JoinLines(stored.headers);
  const format::Row header = ViewOf(headerCells);
  const std::string text = format::Opening(s.layout, stored.headers.empty() ? nullptr : &header);
  if (Status st = internal::WithinLimits(limits, text.size()); !st.ok()) return st;
  (void)render::WriteLines(*s.output, text);
  return s.output->failure();
}

Status Table::startFormat() {
  if (formatStream) return Error(ErrorKind::kFailedPrecondition, "Start called twice; use Append to add rows and Close to finish");
  if (Status s = checkFormatSettings(); !s.ok()) return s;
  if (Status s = internal::CheckMerging(config, true); !s.ok()) return s;
  const width::ScopedGraphemeMode graphemes(graphemeWidth);
  auto state = std::make_shared<FormatStream>();
  state->output =
      std::make_shared<render::StickyWriter>(internal::Counted(writer, counters, config.Counter));
  formatStream = std::move(state);
  int columns = stored.headers.empty() ? 0 : static_cast<int>(stored.headers.front().size());
  for (const auto& [col, w] : config.Stream.Widths.PerColumn) {
    if (w > 0) columns = std::max(columns, col + 1);
  }
  if (columns == 0) return OkStatus();
  return openFormat(columns);
}

Status Table::appendFormat(std::vector<std::string_view>& cells) {
  if (!formatStream) return Error(ErrorKind::kFailedPrecondition, "Append called before Start on a streaming table; call Start first");
  FormatStream& s = *formatStream;
  if (s.closed) return Error(ErrorKind::kFailedPrecondition, "Append called after Close; the streamed table is finished");
  if (!s.output->failure().ok()) return s.output->failure();
  if (s.lateHeader) return Error(ErrorKind::kFailedPrecondition, "Header called after Start; set the header before Start");
  const width::ScopedGraphemeMode graphemes(graphemeWidth);
  if (!s.opened) {
    if (Status st = openFormat(static_cast<int>(cells.size())); !st.ok()) return st;
  }
  if (config.Stream.StrictColumns && static_cast<int>(cells.size()) != s.numCols) {
    return Error(ErrorKind::kInvalidArgument, "row has " + std::to_string(cells.size()) + " cells but the table has " +
                 std::to_string(s.numCols) + " columns (Stream.StrictColumns)");
  }
  cells.resize(static_cast<size_t>(s.numCols));
  const std::string text = format::BodyRow(s.layout, formatCells(cells));
  if (Status st = internal::WithinLimits(limits, text.size()); !st.ok()) return st;
  (void)render::WriteLines(*s.output, text);
  ++s.rowCount;
  return s.output->failure();
}

Status Table::closeFormat() {
  if (!formatStream) return Error(ErrorKind::kFailedPrecondition, "Close called before Start; call Start first");
  FormatStream& s = *formatStream;
  if (s.closed) return Error(ErrorKind::kFailedPrecondition, "Close called twice; the streamed table is finished");
  s.closed = true;
  if (s.lateHeader) return Error(ErrorKind::kFailedPrecondition, "Header called after Start; set the header before Start");
  const width::ScopedGraphemeMode graphemes(graphemeWidth);
  if (!s.opened) {
    const int columns = stored.footers.empty() ? 0 : static_cast<int>(stored.footers.front().size());
    if (Status st = openFormat(columns); !st.ok()) return st;
  }
  const std::vector<std::string> footerCells = JoinLines(stored.footers);
  const format::Row footer = ViewOf(footerCells);
  const std::string text = format::Closing(s.layout, stored.footers.empty() ? nullptr : &footer);
  if (Status st = internal::WithinLimits(limits, text.size()); !st.ok()) return st;
  (void)render::WriteLines(*s.output, text);
  (void)s.output->Flush();
  return s.output->failure();
}

}  // namespace quorvane::table
