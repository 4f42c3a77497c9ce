// Blueprint: the line renderer. Draws each content or border line that the table asks for with
// a border glyph set, measuring in display columns, and writes it in one piece.
#ifndef QUORVANE_TABLE_RENDER_BLUEPRINT_H_
#define QUORVANE_TABLE_RENDER_BLUEPRINT_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "table/render/renderer.h"

namespace quorvane::table::render {

namespace internal {
class Junction;
class LineBuffer;
}

class Blueprint final : public Renderer {
 public:
  // Use NewBlueprint.
  explicit Blueprint(const std::optional<Rendition>& overrides);
  ~Blueprint() override;
  Blueprint(const Blueprint&) = delete;
  Blueprint& operator=(const Blueprint&) = delete;

  Status Close() override;
  Rendition Config() const override;
  void Footer(const Formatting& ctx) override;
  void Header(const Formatting& ctx) override;
  void Line(const Formatting& ctx) override;
  void Logger(std::shared_ptr<render::Logger> logger) override;
  void Row(const Formatting& ctx) override;
  Status Start(std::shared_ptr<Writer> w) override;

 private:
  void renderLine(const Formatting& ctx);
  void mergedLine(const Formatting& ctx, const internal::Junction& junction, int first, int last);
  void formatCell(std::string_view text, int width, const Padding& padding, TextAlign align);
  // The widths of a cell's left and right padding texts.
  struct Pads {
    int left = 0;
    int right = 0;
  };
  void formatMeasured(std::string_view text, int width, const Padding& padding, TextAlign align);
  void placeCell(std::string_view text, int textWidth, int width, Pads pads, const Padding& padding,
                 TextAlign align);
  void appendSegment(std::string_view glyph, int fill);
  void flush();

  Rendition config;
  std::shared_ptr<render::Logger> logger;
  std::shared_ptr<Writer> w;
  // The line being drawn, reused for every line, so drawing does not allocate once warmed up.
  std::unique_ptr<internal::LineBuffer> buffer;
  internal::LineBuffer& line;
};

// The defaults of a Blueprint: every outer border, a line between columns, top, bottom and
// header lines, no lines between rows, the "light" glyph set.
Rendition defaultBlueprint();

// A Blueprint with the defaults, or with the non-zero fields of the first Rendition merged
// over them (the others are ignored).
std::shared_ptr<Blueprint> NewBlueprint();
std::shared_ptr<Blueprint> NewBlueprint(const Rendition& first,
                                        const std::same_as<Rendition> auto&... ignored) {
  ((void)ignored, ...);
  return std::make_shared<Blueprint>(first);
}

}  // namespace quorvane::table::render

#endif  // QUORVANE_TABLE_RENDER_BLUEPRINT_H_
