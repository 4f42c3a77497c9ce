// The line renderer the table tests draw with: ASCII glyphs, so expected tables read plainly.
#ifndef QUORVANE_TABLE_TESTING_BLUEPRINTS_H_
#define QUORVANE_TABLE_TESTING_BLUEPRINTS_H_

#include <memory>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"

namespace quorvane::table::testing {

inline std::shared_ptr<render::Renderer> AsciiBlueprint() {
  render::Rendition r;
  r.Symbols = render::NewSymbols(render::kStyleAscii);
  return render::NewBlueprint(r);
}

}  // namespace quorvane::table::testing

#endif  // QUORVANE_TABLE_TESTING_BLUEPRINTS_H_
