// The one ordered list of a table's sections (table/internal/sections.h). A section's drawer is
// defined in its own file, table/sections/<name>.cc, and declared here, beside its place.
#include "table/internal/sections.h"

namespace quorvane::table::internal {

extern const SectionDrawer kHeaderSection;
extern const SectionDrawer kRowSection;
extern const SectionDrawer kFooterSection;

std::span<const SectionDrawer* const> Sections() {
  static constexpr const SectionDrawer* kOrder[] = {
      &kHeaderSection,
      &kRowSection,
      &kFooterSection,
  };
  return kOrder;
}

}  // namespace quorvane::table::internal
