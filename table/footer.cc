// The footer: cells stored like the header's, prepared under the footer section's settings.
#include "table/internal/prepare.h"
#include "table/table.h"
#include "table/width/grapheme.h"

namespace quorvane::table {

void Table::storeFooter(std::vector<std::string> cells) {
  const width::ScopedGraphemeMode graphemes(graphemeWidth);
  stored.footers = internal::PrepareContent(config, cells, config.Footer);
  stored.givenFooter = internal::GivenCellsOf(config, cells, config.Footer);
}

}  // namespace quorvane::table
