// The sections of a table in the order they are drawn, each drawn by one drawer in a render
// pass and in a stream alike. A new section is one file in table/sections/ that defines its
// drawer, and its place in `Sections()` (table/sections/order.cc).
//
// The caption is not among them: it is laid out over the drawn width once the table is drawn
// (table/caption.cc).
#ifndef QUORVANE_TABLE_INTERNAL_SECTIONS_H_
#define QUORVANE_TABLE_INTERNAL_SECTIONS_H_

#include <span>

#include "table/internal/context.h"
#include "table/render/renderer.h"

namespace quorvane::table::internal {

struct StreamState;

struct SectionDrawer {
  // The position the section's lines carry; the rows are the section a stream draws at each
  // Append.
  render::Position position;
  // Draws the section's lines of a render pass, with the frame lines it owns there; stops at
  // the pass's first failed write.
  void (*batch)(const renderContext& ctx, const mergeContext& mctx);
  // Draws the section's lines in a stream, from lines prepared for it and fitted to the
  // stream's widths in `pool`: a row's at each Append; a header's once the widths are fixed, a
  // footer's at Close (none: the section has nothing to draw).
  void (*stream)(StreamState& s, const LinePool& pool, std::span<const LineMatrix> lines);
};

// Each section's drawer, in its own file.
extern const SectionDrawer kHeaderSection;  // table/sections/header.cc
extern const SectionDrawer kRowSection;     // table/sections/rows.cc
extern const SectionDrawer kFooterSection;  // table/sections/footer.cc

// The sections in the order they are drawn, the rows among them. A stream draws the sections
// before the rows once its widths are fixed, the rows at each Append and the sections after
// them at Close.
std::span<const SectionDrawer* const> Sections();

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_SECTIONS_H_
