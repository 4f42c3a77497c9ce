// The one ordered list of a table's sections (table/internal/sections.h).
#include "table/internal/sections.h"

namespace quorvane::table::internal {

std::span<const SectionDrawer* const> Sections() {
  static constexpr const SectionDrawer* kOrder[] = {&kHeaderSection, &kRowSection, &kFooterSection};
  return kOrder;
}

}  // namespace quorvane::table::internal
