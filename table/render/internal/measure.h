// Cutting and repeating as the renderer uses them.
//
// Most cells and glyphs of a table are plain printable ASCII, which is cut by bytes; everything
// else is cut by the width library. Widths come from `width::CellWidth`.
#ifndef QUORVANE_TABLE_RENDER_INTERNAL_MEASURE_H_
#define QUORVANE_TABLE_RENDER_INTERNAL_MEASURE_H_

#include <string>
#include <string_view>

#include "base/internal/byte_scan.h"
#include "table/width/cell_width.h"
#include "table/render/internal/cut.h"
#include "table/width/truncate.h"

namespace quorvane::table::render::internal {

// s cut to at most `columns` display columns, without suffix.
inline std::string CutToWidth(std::string_view s, int columns) {
  if (IsPrintableAscii(s)) {
    return columns <= 0 ? std::string()
                        : std::string(s.substr(0, static_cast<std::size_t>(columns)));
  }
  return CloseOpenLink(width::Truncate(s, columns));
}

// Appends `piece` `times` times.
inline void AppendRepeated(std::string& out, std::string_view piece, int times) {
  if (piece.size() == 1) {
    if (times > 0) out.append(static_cast<std::size_t>(times), piece[0]);
    return;
  }
  for (int i = 0; i < times; ++i) out += piece;
}

}  // namespace quorvane::table::render::internal

#endif  // QUORVANE_TABLE_RENDER_INTERNAL_MEASURE_H_
