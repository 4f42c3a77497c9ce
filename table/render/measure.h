// Display-width measuring and cutting as the renderer uses them.
//
// Most cells and glyphs of a table are plain printable ASCII, whose display width is exactly its
// byte count; those skip the shared width cache and its lock. Everything else is measured and
// cut by the width library.
#ifndef QUORVANE_TABLE_RENDER_MEASURE_H_
#define QUORVANE_TABLE_RENDER_MEASURE_H_

#include <string>
#include <string_view>

#include "table/width/truncate.h"
#include "table/width/width.h"

namespace quorvane::table::render {

inline bool IsPrintableAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

inline int DisplayWidth(std::string_view s) {
  if (IsPrintableAscii(s)) return static_cast<int>(s.size());
  return width::Width(s);
}

// s cut to at most `columns` display columns, without suffix.
inline std::string CutToWidth(std::string_view s, int columns) {
  if (IsPrintableAscii(s)) {
    return columns <= 0 ? std::string()
                        : std::string(s.substr(0, static_cast<std::size_t>(columns)));
  }
  return width::Truncate(s, columns);
}

// Appends `piece` `times` times.
inline void AppendRepeated(std::string& out, std::string_view piece, int times) {
  if (piece.size() == 1) {
    if (times > 0) out.append(static_cast<std::size_t>(times), piece[0]);
    return;
  }
  for (int i = 0; i < times; ++i) out += piece;
}

}  // namespace quorvane::table::render

#endif  // QUORVANE_TABLE_RENDER_MEASURE_H_
