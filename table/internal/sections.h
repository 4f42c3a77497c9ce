// The sections of a table in the order they are drawn, each drawn by one drawer in a render
// pass and in a stream alike. A new section is one file in table/sections/ that defines its
// drawer, and its place in `Sections()` (table/sections/order.cc), which declares it there.
//
// The caption is not among them: it is laid out over the drawn width once the table is drawn
// (table/caption.cc). Nor are a stream's top and bottom borders, which go above and below
// whatever sections it draws (table/stream.cc).
#ifndef QUORVANE_TABLE_INTERNAL_SECTIONS_H_
#define QUORVANE_TABLE_INTERNAL_SECTIONS_H_

#include <span>
#include <string_view>

#include "table/internal/context.h"
#include "table/internal/stored.h"
#include "table/render/renderer.h"

namespace quorvane::table::internal {

struct StreamState;

struct SectionDrawer {
  // The position the section's lines carry.
  render::Position position;
  // The section as a stream's refusals name it ("header").
  std::string_view name;
  // What a stream draws the section from: the lines the table stores for it, which the stream
  // fits to its widths once. Null for the rows, the section a stream draws at each Append. The
  // sections before the rows are prepared and drawn once the widths are fixed, and their lines
  // give the widths Stream.Widths leaves open; the sections after the rows at Close.
  const OwnedLines* (*given)(const Stored& stored);
  // Draws the section's lines of a render pass, with the frame lines it owns there; stops at
  // the pass's first failed write.
  void (*batch)(const renderContext& ctx, const mergeContext& mctx);
  // Draws the section's lines in a stream, from lines prepared for it and fitted to the
  // stream's widths in `pool`: a row's at each Append, a section's from `given` at its moment
  // (none: the section has nothing to draw).
  void (*stream)(StreamState& s, const LinePool& pool, std::span<const LineMatrix> lines);
};

// The sections in the order they are drawn, the rows among them.
std::span<const SectionDrawer* const> Sections();

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_SECTIONS_H_
