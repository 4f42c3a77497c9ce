// The output formats as the last stage of a drawing (table/internal/output.h): the table's
// header, rows, footer, caption, alignments and merged cells handed to the format writers
// (table/format/) instead of drawn, under the settings resolved when the drawing began.
#include <algorithm>
#include <string>

#include "table/format/internal/document.h"
#include "table/internal/fan_out.h"
#include "table/internal/limits.h"
#include "table/internal/merge.h"
#include "table/internal/output.h"
#include "table/internal/prepare.h"
#include "table/internal/settings.h"
#include "table/table.h"
#include "table/width/grapheme.h"
#include "table/width/width.h"

namespace quorvane::table {

namespace internal {

namespace {

// Writes a table in an output format, either whole or as a stream. For a whole table, the settings
// are resolved and checked, the sections are gathered into one document, and its text is written
// in one go. A stream keeps its settings, layout, column count and output in a shared state from
// Start through each Append to Close. Its opening is written as soon as the column count is known,
// which may be as late as Close. Start has to come first, nothing may follow Close, and a failed
// write is reported by the calls after it.
format::ColumnAlign AlignOf(const Align& a) {
  if (a.empty()) return format::ColumnAlign::kNone;
  if (a == kAlignLeft || a == kAlignNone) return format::ColumnAlign::kLeft;
  if (a == kAlignCenter) return format::ColumnAlign::kCenter;
  // Right, and the alignments of numbers.
  return format::ColumnAlign::kRight;
}

// One header or footer row from its prepared lines: a cell's lines joined by line feeds.
std::vector<std::string> JoinLines(const OwnedLines& lines) {
  // Two lines {"a", "b"} and {"c", ""} become the cells "a\nc" and "b". Each line is added with a
  // line feed before it, so one leading line feed is removed from every cell afterwards.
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

// A section's merging: its mode as resolved (the newer field wins) and its column and row
// lists.
format::MergeRule RuleOf(const CellConfig& section, const SectionSettings& resolved, int columns,
                         int rows) {
  format::MergeRule rule;
  // The mode comes from the resolved settings, while the lists below come from the section's own
  // configuration.
  rule.mode = static_cast<int>(resolved.merge);
  if (section.Merging.ByColumnIndex) {
    // Asked for each column in turn, so an entry's position in the list is its column number. A
    // section without this setting leaves the list empty.
    for (int c = 0; c < columns; ++c) rule.columns.push_back(MapperGet(*section.Merging.ByColumnIndex, c));
  }
  if (section.Merging.ByRowIndex) {
    for (int r = 0; r < rows; ++r) rule.rows.push_back(MapperGet(*section.Merging.ByRowIndex, r));
  }
  return rule;
}

// Writes `text` to the stream's output within the limits; the output keeps the first failure.
Status WriteWithin(const Settings& settings, render::StickyWriter& output,
                   const std::string& text) {
  // Measured before anything is written, so a text past the limits leaves no part of itself in the
  // output. Only this text's size is passed on, not what a stream has written so far.
  if (Status s = WithinLimits(settings.limits, text.size()); !s.ok()) return s;
  (void)render::WriteLines(output, text);
  return output.failure();
}

// The opening, once the column count is known: from the header or Stream.Widths at Start, else
// from the first row or the footer. The layout gives each column its Stream.Widths.
Status OpenFormat(FormatStream& s, const OwnedLines& headers, int columns) {
  const Settings& settings = s.settings;
  s.layout = FormatLayout(settings, columns);
  // Fixed for the rest of the stream: later rows are cut or filled to this count.
  s.numCols = columns;
  for (int c = 0; c < columns; ++c) {
    s.layout.widths.push_back(MapperGet(settings.config.Stream.Widths.PerColumn, c));
  }
  const std::vector<std::string> headerCells = JoinLines(headers);
  // Set before the write, so the opening is tried only once even if it fails. From here on a new
  // header comes too late.
  s.opened = true;
  const format::Row header = ViewOf(headerCells);
  // A null header tells the writer that the table has none.
  return WriteWithin(settings, *s.output,
                     s.writer->start(s.layout, headers.empty() ? nullptr : &header));
}

}  // namespace

// Refuses what only a drawn table can honour instead of ignoring it, and reports the first such
// setting found. It has to run before RenderFormat and StartFormat, which use the format's writer
// without testing it for null.
Status CheckFormatSettings(const Settings& settings) {
  const format::Writer* writer = format::WriterOf(settings.format);
  if (writer == nullptr) {
    return Error(ErrorKind::kInvalidArgument,
                 "WithFormat: unknown format " + std::to_string(static_cast<int>(settings.format)));
  }
  const std::string name(writer->name);
  if (settings.fitWidth || settings.fitTerminal) {
    return Error(ErrorKind::kInvalidArgument,
                 "WithFitWidth: fitting to a width belongs to the drawn table; the " + name +
                     " format has no width, leave WithFitWidth out");
  }
  if (settings.rendererSet) {
    return Error(ErrorKind::kInvalidArgument,
                 "WithRenderer: borders and glyph styles belong to the drawn table; the " + name +
                     " format has none, leave WithRenderer out");
  }
  if (IsOn(settings.config.Behavior.AutoHide)) {
    return Error(ErrorKind::kInvalidArgument,
                 "Behavior.AutoHide: hiding empty columns belongs to the drawn table; the " + name +
                     " format keeps every column, leave AutoHide off");
  }
  const Caption& caption = settings.caption;
  // A caption without text, or with its place set to none, asks for nothing and is let through
  // even where the format has no captions.
  if (!writer->caption && !caption.Text.empty() && caption.Spot != kCaptionNone) {
    return Error(ErrorKind::kInvalidArgument,
                 "WithCaption: " + name + " has no place for a caption; leave it out");
  }
  return OkStatus();
}

format::Layout FormatLayout(const Settings& settings, int columns) {
  format::Layout layout;
  layout.ending = settings.lineEnding;
  layout.columns = columns;
  const auto aligns = [&](const SectionSettings& section) {
    // Each section gets exactly one alignment per column, whatever its own settings cover.
    const auto map = DrawnAligns(section, columns);
    std::vector<format::ColumnAlign> out;
    out.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) out.push_back(AlignOf(map.Get(c)));
    return out;
  };
  layout.headerAligns = aligns(settings.header);
  layout.bodyAligns = aligns(settings.row);
  layout.footerAligns = aligns(settings.footer);
  const Caption& caption = settings.caption;
  if (caption.Spot != kCaptionNone) {
    layout.caption = caption.Text;
    // Relies on the order of the caption places: those from kCaptionBottomLeft upward lie below
    // the table.
    layout.captionBelow = caption.Spot >= kCaptionBottomLeft;
  }
  return layout;
}

// Body cells are only trimmed, not wrapped or split into lines, whereas header and footer cells
// are joined again from their prepared lines.
format::Row FormatCells(const Config& config, std::span<const std::string_view> cells) {
  format::Row row(cells.size());
  for (size_t c = 0; c < cells.size(); ++c) row[c].text = Trimmed(config, cells[c]);
  return row;
}

Status RenderFormat(const Settings& settings, const StoredSections& sections, int columns,
                    const std::shared_ptr<render::Writer>& out) {
  const Config& config = settings.config;
  // Holds for the whole function, so everything measured here uses the table's own grapheme
  // setting.
  const width::ScopedGraphemeMode graphemes(settings.graphemeWidth);
  format::Document doc;
  doc.layout = FormatLayout(settings, columns);
  // The joined cells live in named variables until the text is made, so the document's rows may
  // refer to them.
  const std::vector<std::string> headerCells = JoinLines(sections.headers);
  const std::vector<std::string> footerCells = JoinLines(sections.footers);
  if (!sections.headers.empty()) {
    std::vector<format::Row> one{ViewOf(headerCells)};
    // The span search takes a list of rows, so a single header row goes in as a list of one and is
    // taken out again.
    format::FindSpans(one, RuleOf(config.Header, settings.header, columns, 1));
    doc.header = std::move(one.front());
  }
  doc.body.reserve(sections.rows.size());
  for (const auto& cells : sections.rows) doc.body.push_back(FormatCells(config, cells));
  // Runs once all rows are in, as the search is given the whole body and its row count.
  format::FindSpans(
      doc.body, RuleOf(config.Row, settings.row, columns, static_cast<int>(sections.rows.size())));
  if (!sections.footers.empty()) {
    std::vector<format::Row> one{ViewOf(footerCells)};
    format::FindSpans(one, RuleOf(config.Footer, settings.footer, columns, 1));
    doc.footer = std::move(one.front());
  }
  const std::string text = format::Write(*format::WriterOf(settings.format), doc);
  // The complete text exists by now but nothing has been written, so a table past the limits
  // leaves the output untouched.
  if (Status s = WithinLimits(settings.limits, text.size()); !s.ok()) return s;
  render::StickyWriter output(out);
  (void)render::WriteLines(output, text);  // the writer keeps the first failure
  (void)output.Flush();
  // Reports the first failure of either the write or the flush.
  return output.failure();
}

Status StartFormat(FormatStream& s, const OwnedLines& headers) {
  const width::ScopedGraphemeMode graphemes(s.settings.graphemeWidth);
  s.writer = format::WriterOf(s.settings.format);
  int columns = headers.empty() ? 0 : static_cast<int>(headers.front().size());
  for (const auto& [col, w] : s.settings.config.Stream.Widths.PerColumn) {
    // A column with a set width counts even when the header does not reach it: two header cells
    // and a width for column 4 make max(2, 4 + 1) = 5 columns. A width of 0 or less adds none.
    if (w > 0) columns = std::max(columns, col + 1);
  }
  // Neither header nor widths tell the count yet, so the opening waits for the first row, or for
  // Close.
  if (columns == 0) return OkStatus();
  return OpenFormat(s, headers, columns);
}

Status AppendFormat(FormatStream& s, const OwnedLines& headers,
                    std::vector<std::string_view>& cells) {
  if (s.closed) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Append called after Close; the streamed table is finished");
  }
  // After a failed write, each later Append returns that same failure and writes nothing.
  if (!s.output->failure().ok()) return s.output->failure();
  if (s.lateHeader) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Header called after Start; set the header before Start");
  }
  const width::ScopedGraphemeMode graphemes(s.settings.graphemeWidth);
  if (!s.opened) {
    // The first row sets the column count here, so it can never fail the strict check below.
    if (Status st = OpenFormat(s, headers, static_cast<int>(cells.size())); !st.ok()) return st;
  }
  if (s.settings.config.Stream.StrictColumns && static_cast<int>(cells.size()) != s.numCols) {
    return Error(ErrorKind::kInvalidArgument,
                 "row has " + std::to_string(cells.size()) + " cells but the table has " +
                     std::to_string(s.numCols) + " columns (Stream.StrictColumns)");
  }
  // Changes the caller's list. In a table of three columns, a row of two gets an empty third cell
  // and a row of five loses its last two.
  cells.resize(static_cast<size_t>(s.numCols));
  return WriteWithin(s.settings, *s.output,
                     s.writer->append(s.layout, FormatCells(s.settings.config, cells)));
}

Status CloseFormat(FormatStream& s, const OwnedLines& headers, const OwnedLines& footers) {
  if (s.closed) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Close called twice; the streamed table is finished");
  }
  // Set before any step that can fail, so a second Close is refused even when the first returned
  // an error.
  s.closed = true;
  if (s.lateHeader) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Header called after Start; set the header before Start");
  }
  const width::ScopedGraphemeMode graphemes(s.settings.graphemeWidth);
  if (!s.opened) {
    // A stream without rows takes its count from the footer. With no footer either, the opening is
    // still written, for 0 columns, before the closing text.
    const int columns = footers.empty() ? 0 : static_cast<int>(footers.front().size());
    if (Status st = OpenFormat(s, headers, columns); !st.ok()) return st;
  }
  const std::vector<std::string> footerCells = JoinLines(footers);
  const format::Row footer = ViewOf(footerCells);
  if (Status st = WriteWithin(s.settings, *s.output,
                              s.writer->close(s.layout, footers.empty() ? nullptr : &footer));
      !st.ok()) {
    return st;
  }
  (void)s.output->Flush();
  return s.output->failure();
}

// Before the opening is written a header can still be used, because the stored one is read when
// the stream opens. Afterwards the flag makes Append and Close report the mistake, since this call
// returns no status.
void NoteFormatHeaderAfterStart(FormatStream& s) {
  if (s.opened) s.lateHeader = true;
}

}  // namespace internal

Option WithFormat(Format f, LineEnding ending) {
  return [f, ending](Table& t) {
    t.outputFormat = f;
    t.lineEnding = ending;
  };
}

// What the table hands the formats: its settings resolved now, its stored sections and its
// writer with the counters.
Status Table::renderFormat() {
  ensureInitialized();
  if (config.Stream.Enable) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Render called on a streaming table; use Start, Append and Close");
  }
  const internal::Settings settings = resolveSettings();
  // The format's own check comes first, so a setting it cannot honour is reported ahead of the
  // general ones.
  if (Status s = internal::CheckFormatSettings(settings); !s.ok()) return s;
  if (Status s = checkSettings(settings); !s.ok()) return s;
  if (Status s = internal::CheckMerging(settings.config, false); !s.ok()) return s;
  return internal::RenderFormat(settings, {stored.headers, stored.rows, stored.footers},
                                maxColumns(),
                                internal::Counted(writer, counters, settings.config.Counter));
}

Status Table::startFormat() {
  // The state stays in place after Close, so a closed stream cannot be started again.
  if (formatStream) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Start called twice; use Append to add rows and Close to finish");
  }
  internal::Settings settings = resolveSettings();
  if (Status s = internal::CheckFormatSettings(settings); !s.ok()) return s;
  if (Status s = checkSettings(settings); !s.ok()) return s;
  if (Status s = internal::CheckMerging(settings.config, true); !s.ok()) return s;
  auto state = std::make_shared<internal::FormatStream>();
  // Must come before the settings are moved into the state below, since it still reads the counter
  // setting from them.
  state->output = std::make_shared<render::StickyWriter>(
      internal::Counted(writer, counters, settings.config.Counter));
  state->settings = std::move(settings);
  // Stored before the opening is tried: if that fails, the stream still counts as started. A
  // failed check above leaves it unset, and Start may be called again.
  formatStream = state;
  return internal::StartFormat(*state, stored.headers);
}

Status Table::appendFormat(std::vector<std::string_view>& cells) {
  if (!formatStream) {
    return Error(ErrorKind::kFailedPrecondition,
                 "Append called before Start on a streaming table; call Start first");
  }
  // The header is passed with each row because the first one may still have to write the opening.
  return internal::AppendFormat(*formatStream, stored.headers, cells);
}

Status Table::closeFormat() {
  if (!formatStream) {
    return Error(ErrorKind::kFailedPrecondition, "Close called before Start; call Start first");
  }
  return internal::CloseFormat(*formatStream, stored.headers, stored.footers);
}

// Call it only once startFormat has set the stream; the pointer is used without a test.
void Table::noteFormatHeaderAfterStart() { internal::NoteFormatHeaderAfterStart(*formatStream); }

}  // namespace quorvane::table
