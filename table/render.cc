// The render pass: settings checked, contexts prepared, the lines settled to their widths, each
// section drawn by its drawer in the order of internal::Sections(), and the drawn table written.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "table/internal/caption.h"
#include "table/internal/context.h"
#include "table/internal/decimal.h"
#include "table/internal/draw.h"
#include "table/internal/fan_out.h"
#include "table/internal/fit.h"
#include "table/internal/limits.h"
#include "table/internal/merge.h"
#include "table/internal/pass_lines.h"
#include "table/internal/prepare.h"
#include "table/internal/sections.h"
#include "table/internal/settings.h"
#include "table/internal/widths.h"
#include "table/table.h"
#include "table/width/grapheme.h"

namespace quorvane::table {

namespace internal {

// The drawn table, held until it is known to be whole and within `max` bytes (0: any size).
// Past `max` the text is no longer kept, only counted. Each write is one drawn line; where each
// ends is kept beside the text, so that the lines go out as drawn, without being searched for
// again. Drawing a large table takes a while, and nothing of it is out yet: `check` (the
// caller's deadline, if any) is asked once per `kCheckBytes` drawn, and its failure ends the
// drawing.
class DrawnTable final : public render::Writer {
 public:
  DrawnTable(uint64_t max, std::function<Status()> check) : max_(max), check_(std::move(check)) {}
  Status Write(std::string_view data) override {
    size_ += data.size();
    if (max_ == 0 || size_ <= max_) {
      text_.append(data);
      ends_.push_back(text_.size());
    } else {
      std::string().swap(text_);
      std::vector<size_t>().swap(ends_);
    }
    if (check_ && size_ >= nextCheck_) {
      nextCheck_ = size_ + kCheckBytes;
      return check_();
    }
    return OkStatus();
  }
  // Every byte drawn, kept or not.
  uint64_t size() const { return size_; }
  // The first drawn line; empty when nothing is drawn.
  std::string_view firstLine() const {
    return ends_.empty() ? std::string_view() : std::string_view(text_).substr(0, ends_.front());
  }
  // Writes the drawn lines to `out`, one write each, up to its first failure.
  Status WriteTo(render::Writer& out) const {
    size_t start = 0;
    for (const size_t end : ends_) {
      if (Status s = out.Write(std::string_view(text_).substr(start, end - start)); !s.ok()) {
        return s;
      }
      start = end;
    }
    return OkStatus();
  }

 private:
  static constexpr uint64_t kCheckBytes = uint64_t{64} << 10;
  uint64_t max_;
  std::function<Status()> check_;
  uint64_t size_ = 0;
  uint64_t nextCheck_ = kCheckBytes;
  std::string text_;
  std::vector<size_t> ends_;
};

}  // namespace internal

namespace {

using internal::DrawnTable;

// Where the sections draw: into memory (`drawn`), or straight to `output`. `watched` is the
// writer the sections watch for a failure: the drawing's, or the output itself.
struct Drawing {
  std::shared_ptr<DrawnTable> drawn;
  std::shared_ptr<render::StickyWriter> watched;
};

Drawing DrawingFor(bool inMemory, const Limits& limits,
                   std::shared_ptr<render::StickyWriter> output) {
  if (!inMemory) return {nullptr, std::move(output)};
  auto drawn = std::make_shared<DrawnTable>(limits.MaxBytes, limits.Check);
  return {drawn, std::make_shared<render::StickyWriter>(drawn)};
}

// Writes a table drawn into memory with its caption, once it is known to be within the limits.
Status DeliverDrawn(const internal::Settings& settings, const DrawnTable& drawn,
                    render::Writer& output) {
  if (Status s = internal::WithinLimits(settings.limits, drawn.size()); !s.ok()) return s;
  const Caption& caption = settings.caption;
  std::string captionLines;
  if (internal::HasCaption(caption)) {
    captionLines = internal::CaptionLines(caption, internal::DrawnWidth(drawn.firstLine()));
    if (Status s = internal::WithinLimits(settings.limits, drawn.size() + captionLines.size());
        !s.ok()) {
      return s;
    }
  }
  // The pass's writer keeps the first failure.
  const bool above = internal::CaptionAbove(caption);
  if (above && !render::WriteLines(output, captionLines).ok()) return OkStatus();
  if (!drawn.WriteTo(output).ok()) return OkStatus();
  if (!above) (void)render::WriteLines(output, captionLines);
  return OkStatus();
}

}  // namespace

Status Table::Render() {
  try {
    if (outputFormat != Format::kText) return renderFormat();
    ensureInitialized();
    // Everything the pass reads, resolved once: kTerminalWidth is asked now, for this pass only.
    const internal::Settings settings = resolveSettings();
    if (!writer) return checkSettings(settings);  // names the missing writer
    if (Status s = internal::CheckPass(settings, lostRow, checkSettings(settings)); !s.ok()) {
      return s;
    }
    return internal::RenderPass(settings, stored, measured, drawTools());
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

namespace internal {

int ColumnCount(const Stored& stored) {
  size_t n = stored.headers.empty() ? 0 : stored.headers.front().size();
  for (const auto& row : stored.rows) n = std::max(n, row.size());
  if (!stored.footers.empty()) n = std::max(n, stored.footers.front().size());
  return static_cast<int>(n);
}

render::ColumnMap<Align> BuildAligns(const CellConfig& section, int numCols) {
  return DrawnAligns(ResolveSection(section), numCols);
}

Status CheckPass(const Settings& settings, const Status& lostRow, const Status& settingsChecked) {
  if (settings.config.Stream.Enable) {
    return Error(ErrorKind::kFailedPrecondition,
                 "render called in streaming mode; use Start/Append/Close");
  }
  if (!lostRow.ok()) return lostRow;
  if (!settingsChecked.ok()) return settingsChecked;
  return CheckMerging(settings.config, false);
}

Status RenderPass(const Settings& settings, const Stored& stored, MeasuredWidths& measured,
                  const DrawTools& tools) {
  render::Renderer& renderer = *tools.renderer;
  render::Logger& logger = *tools.logger;
  // The pass's writers are its own: the table's writer is only read. The renderer's operations
  // report nothing; the pass watches its output instead, so that an output that refuses a line
  // is not handed every remaining one.
  const auto output = std::make_shared<render::StickyWriter>(
      Counted(tools.writer, tools.counters, settings.config.Counter));
  const width::ScopedGraphemeMode graphemes(settings.graphemeWidth);
  // A caption is laid out over the drawn width, and a size limit holds on the exact size, so in
  // either case the table is drawn into memory first.
  auto [drawn, watched] = DrawingFor(HasCaption(settings.caption) || settings.limits.MaxBytes > 0,
                                     settings.limits, output);

  Pass pass = PrepareContexts(settings, stored, measured, tools);
  renderContext& ctx = pass.ctx;
  const mergeContext& mctx = pass.merges;
  if (logger.Enabled()) {
    logger.Debug("render: " + std::to_string(ctx.numCols) + " columns, " +
                 std::to_string(stored.headers.size()) + " header lines, " +
                 std::to_string(stored.rows.size()) + " rows");
  }
  ctx.output = watched.get();
  if (Status s = SettleLines(ctx, mctx, stored, measured); !s.ok()) return s;

  if (Status s = renderer.Start(watched); !s.ok()) {
    return Error::Wrap("renderer start failed", s.error());
  }
  // A section stops at a failed write, and the ones after it are not begun.
  for (const SectionDrawer* section : Sections()) {
    if (!watched->failure().ok()) break;
    section->batch(ctx, mctx);
  }
  Status closed = renderer.Close();
  // Drawing in memory fails only when the caller's check does; nothing has been written then.
  if (drawn && !watched->failure().ok()) return watched->failure();
  if (drawn && output->failure().ok()) {
    if (Status s = DeliverDrawn(settings, *drawn, *output); !s.ok()) return s;
  }
  (void)output->Flush();  // a failure to flush is kept as the pass's failed write
  Status outcome = DrawingOutcome(output->failure(), closed);
  if (!outcome.ok() && logger.Enabled())
    logger.Debug("render failed: " + outcome.error().message());
  return outcome;
}

Status SettleLines(renderContext& ctx, const mergeContext& mctx, const Stored& stored,
                   const MeasuredWidths& measured) {
  if (!ctx.stopped.ok()) return ctx.stopped;
  if (Status s = SolveWidths(ctx, mctx, measured.header,
                             {&stored.givenHeader, &stored.givenFooter, &stored.rows});
      !s.ok()) {
    return s;
  }
  const auto widest = [&measured](int j) {
    return std::max({measured.header.Get(j), measured.row.Get(j), measured.footer.Get(j)});
  };
  UnpadNarrowedColumns(ctx, widest);
  RefitLines(ctx, mctx, stored.rows, stored.givenHeader, stored.givenFooter, widest);
  ctx.stopped = CheckLimits(*ctx.settings, ctx);
  return ctx.stopped;
}

Status DrawingOutcome(const Status& written, const Status& closed) {
  // A failed write is the outcome, as the writer put it; else the renderer's close.
  Status outcome = written;
  if (!closed.ok()) outcome.Update(Error::Wrap("renderer close failed", closed.error()));
  return outcome;
}

Pass PrepareContexts(const Settings& settings, const Stored& stored, MeasuredWidths& measured,
                     const DrawTools& tools) {
  Pass pass;
  renderContext* ctx = &pass.ctx;
  mergeContext* mctx = &pass.merges;
  ctx->settings = &settings;
  ctx->renderer = tools.renderer;
  ctx->logger = tools.logger;
  ctx->numCols = ColumnCount(stored);
  ctx->cfg = tools.renderer->Config();

  // Rows: one pool for the whole pass, which holds only the lines that preparing changed, and
  // the lines of every row where a later step changes cells; a row left as it was refers to the
  // row store.
  ctx->rowLines.reserve(stored.rows.size());
  ctx->stopped = PrepareRows(*ctx, stored.rows, stored.headers, stored.footers.size());
  if (!ctx->stopped.ok()) return pass;

  std::tie(ctx->emptyColumns, ctx->visibleColCount) = EmptyColumns(*ctx);
  // Row merge maps are made only when rows merge; a row without a map reads as empty.

  // The stored header and footer are already prepared; the pass refers to their text.
  ctx->headerLines = ReferTo(stored.headers, ctx->pool);
  ctx->footerLines = ReferTo(stored.footers, ctx->pool);
  AlignDecimalColumns(*ctx);

  const bool merged = FindMerges(*ctx, *mctx, stored);
  MeasureWidths(*ctx, measured.header, measured.row, measured.footer);
  if (merged) FitMergedSpans(*ctx, *mctx);
  if (ctx->logger->Enabled()) {
    std::string line = "widths:";
    for (int j = 0; j < ctx->numCols; ++j) {
      line += ' ';
      line += std::to_string(ctx->widths.Get(j));
    }
    ctx->logger->Debug(line);
  }

  EvenOutCells(*ctx, ctx->headerLines);
  for (LineMatrix& m : ctx->rowLines) EvenOutCells(*ctx, m);

  if (IsOn(settings.config.Behavior.AutoHide) &&
      ctx->emptyColumns.size() == static_cast<size_t>(ctx->numCols)) {
    for (int j = 0; j < ctx->numCols; ++j) {
      if (!ctx->emptyColumns[static_cast<size_t>(j)]) continue;
      ctx->widths.Set(j, 0);
    }
  }
  return pass;
}

}  // namespace internal

}  // namespace quorvane::table
