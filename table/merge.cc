// Cell merging is not drawn yet: a configuration that asks for it is refused, so that a caller
// never gets a table that silently ignores the setting.
#include <string>

#include "table/table.h"

namespace quorvane::table {

namespace {

std::string MergeRequest(const CellConfig& section, std::string_view name) {
  if (section.Merging.Mode != kMergeNone) {
    return std::string(name) + ".Merging.Mode " + std::to_string(section.Merging.Mode);
  }
  if (section.Formatting.MergeMode != kMergeNone) {
    return std::string(name) + ".Formatting.MergeMode " +
           std::to_string(section.Formatting.MergeMode);
  }
  return {};
}

}  // namespace

Status Table::checkMerging() const {
  std::string asked = MergeRequest(config.Header, "Header");
  if (asked.empty()) asked = MergeRequest(config.Row, "Row");
  if (asked.empty()) asked = MergeRequest(config.Footer, "Footer");
  if (asked.empty() && IsOn(config.Behavior.Compact.Merge)) asked = "Behavior.Compact.Merge on";
  if (asked.empty()) return OkStatus();
  return Error("cell merging is not supported (" + asked + "); leave the merge modes at 0");
}

}  // namespace quorvane::table
