// The footer: cells stored like the header's, prepared under the footer section's settings.
#include "table/table.h"

namespace quorvane::table {

void Table::storeFooter(std::vector<std::string> cells) {
  footers = prepareContent(cells, config.Footer);
}

}  // namespace quorvane::table
