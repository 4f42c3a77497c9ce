// Settings that a render pass cannot honour are refused before anything is drawn, naming the
// field and the value, instead of being drawn as something else.
#include <string>

#include "table/table.h"

namespace quorvane::table {

namespace {

bool KnownAlign(std::string_view a) {
  return a == kAlignDefault || a == kAlignLeft || a == kAlignRight || a == kAlignCenter ||
         a == kAlignNone;
}

Status BadAlign(const std::string& field, std::string_view value) {
  return Error(field + ": unknown alignment \"" + std::string(value) +
               "\" (expected \"left\", \"right\", \"center\", \"none\" or empty)");
}

Status BadWidth(const std::string& field, int value) {
  return Error(field + ": negative width " + std::to_string(value));
}

Status CheckAligns(const std::string& field, const std::vector<Align>& aligns) {
  for (size_t i = 0; i < aligns.size(); ++i) {
    if (!KnownAlign(aligns[i])) return BadAlign(field + "[" + std::to_string(i) + "]", aligns[i]);
  }
  return OkStatus();
}

Status CheckWidths(const std::string& field, const CellWidth& w) {
  if (w.Global < 0) return BadWidth(field + ".Global", w.Global);
  for (const auto& [col, value] : w.PerColumn) {
    if (value < 0) return BadWidth(field + ".PerColumn[" + std::to_string(col) + "]", value);
  }
  return OkStatus();
}

Status CheckSection(const std::string& name, const CellConfig& s) {
  const int wrap = s.Formatting.AutoWrap;
  if (wrap < kWrapNone || wrap > kWrapBreak) {
    return Error(name + ".Formatting.AutoWrap: unknown wrap mode " + std::to_string(wrap) +
                 " (expected 0 to 3)");
  }
  if (!KnownAlign(s.Formatting.Alignment)) {
    return BadAlign(name + ".Formatting.Alignment", s.Formatting.Alignment);
  }
  if (!KnownAlign(s.Alignment.Global)) return BadAlign(name + ".Alignment.Global", s.Alignment.Global);
  if (Status st = CheckAligns(name + ".Alignment.PerColumn", s.Alignment.PerColumn); !st.ok()) {
    return st;
  }
  if (Status st = CheckAligns(name + ".ColumnAligns", s.ColumnAligns); !st.ok()) return st;
  return CheckWidths(name + ".ColMaxWidths", s.ColMaxWidths);
}

}  // namespace

Status Table::checkSettings() const {
  if (config.MaxWidth < 0) return BadWidth("MaxWidth", config.MaxWidth);
  if (Status s = CheckWidths("Widths", config.Widths); !s.ok()) return s;
  if (Status s = CheckSection("Header", config.Header); !s.ok()) return s;
  if (Status s = CheckSection("Row", config.Row); !s.ok()) return s;
  if (Status s = CheckSection("Footer", config.Footer); !s.ok()) return s;
  if (fitWidth && *fitWidth < 1) {
    return Error("WithFitWidth: " + std::to_string(*fitWidth) + " columns is not a width");
  }
  return OkStatus();
}

// A stream's widths are fixed at Start from Stream.Widths or the header, so the settings that
// size columns from the whole table cannot be honoured there.
Status Table::checkStreamSettings() const {
  const auto unsupported = [](const std::string& setting) {
    return Error(setting + " is not supported when streaming; set the column widths with " +
                 "Stream.Widths");
  };
  if (fitWidth) return unsupported("WithFitWidth(" + std::to_string(*fitWidth) + ")");
  if (config.Widths.Global > 0) {
    return unsupported("Widths.Global " + std::to_string(config.Widths.Global));
  }
  for (const auto& [col, w] : config.Widths.PerColumn) {
    if (w > 0) {
      return unsupported("Widths.PerColumn[" + std::to_string(col) + "] " + std::to_string(w));
    }
  }
  if (config.MaxWidth > 0) return unsupported("MaxWidth " + std::to_string(config.MaxWidth));
  return CheckWidths("Stream.Widths", config.Stream.Widths);
}

}  // namespace quorvane::table
