// A line renderer with no frame, for text set out in blocks (the table's caption): a content
// line is its cells side by side, each filled with blanks to its column's width on the side its
// alignment leaves free; there is no border, separator or padding string, and a border line
// draws nothing.
//
// A centred cell has the larger half of its blanks on its left, as render::Pad centres
// (the framed Blueprint puts it on the right of a cell).
#ifndef QUORVANE_TABLE_RENDER_INTERNAL_BORDERLESS_H_
#define QUORVANE_TABLE_RENDER_INTERNAL_BORDERLESS_H_

#include <memory>
#include <string>

#include "table/render/renderer.h"

namespace quorvane::table::render::internal {

class Borderless final : public Renderer {
 public:
  Status Close() override { return OkStatus(); }
  // Every border, separator and line off, the empty glyph set.
  Rendition Config() const override;
  void Footer(const Formatting& ctx) override { drawLine(ctx); }
  void Header(const Formatting& ctx) override { drawLine(ctx); }
  void Line(const Formatting& /*ctx*/) override {}
  // It writes no trace.
  void Logger(std::shared_ptr<render::Logger> /*logger*/) override {}
  void Row(const Formatting& ctx) override { drawLine(ctx); }
  Status Start(std::shared_ptr<Writer> w) override;

 private:
  void drawLine(const Formatting& ctx);

  std::shared_ptr<Writer> w_;
  std::string line_;  // reused for every line
};

}  // namespace quorvane::table::render::internal

#endif  // QUORVANE_TABLE_RENDER_INTERNAL_BORDERLESS_H_
