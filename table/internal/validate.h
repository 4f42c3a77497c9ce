// The check of a drawing's settings (table/validate.cc): the first setting that cannot be drawn,
// as an error naming its field, before anything is prepared or written.
#ifndef QUORVANE_TABLE_INTERNAL_VALIDATE_H_
#define QUORVANE_TABLE_INTERNAL_VALIDATE_H_

#include "base/error.h"
#include "table/internal/settings.h"
#include "table/render/renderer.h"

namespace quorvane::table::internal {

// What a table of `numCols` columns cannot honour under `settings` and the renderer's `rc`.
Status CheckSettings(const Settings& settings, const render::Rendition& rc, int numCols);

// What a stream cannot honour: its widths are fixed at Start from Stream.Widths or the header,
// so the settings that size columns from the whole table, and a check that would have to hold
// before the first byte, are refused.
Status CheckStreamSettings(const Settings& settings);

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_VALIDATE_H_
