// Settings that a render pass cannot honour are refused before anything is drawn, naming the
// field and the value, instead of being drawn as something else.
#include <string>

#include "table/table.h"
#include "table/width/cell_width.h"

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

// An error when a stream width `w` (the setting `field`, for `column`) leaves no room for a
// character beside the padding of one of the sections.
Status CheckStreamRoom(const Config& cfg, const std::string& field, const std::string& column,
                       size_t col, int w) {
  const std::pair<const CellConfig*, const char*> sections[] = {
      {&cfg.Header, "Header"}, {&cfg.Row, "Row"}, {&cfg.Footer, "Footer"}};
  for (const auto& [section, name] : sections) {
    const Padding& p = section->Padding.For(col);
    const int pad = width::CellWidth(p.Left) + width::CellWidth(p.Right);
    if (w > pad) continue;
    std::string message = field;
    message += ": " + column;
    message += " is " + std::to_string(w);
    message += " columns wide, but the ";
    message += name;
    message += " padding takes " + std::to_string(pad);
    message += "; it must be at least " + std::to_string(pad + 1);
    message += " to hold a character";
    return Error(message);
  }
  return OkStatus();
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
  if (caption.Spot < kCaptionNone || caption.Spot > kCaptionBottomRight) {
    return Error("Caption.Spot: unknown spot " + std::to_string(caption.Spot) +
                 " (expected 0 to 6)");
  }
  if (!KnownAlign(caption.Align)) return BadAlign("Caption.Align", caption.Align);
  if (caption.Width < 0) return BadWidth("Caption.Width", caption.Width);
  return OkStatus();
}

// A stream's widths are fixed at Start from Stream.Widths or the header, so the settings that
// size columns from the whole table cannot be honoured there.
Status Table::checkStreamSettings() const {
  const auto unsupported = [](const std::string& setting) {
    return Error(setting + " is not supported when streaming; set the column widths with " +
                 "Stream.Widths");
  };
  if (limits.MaxBytes > 0 || limits.Check) {
    // A streamed row is written as it comes: no size or check can hold before the first byte.
    return Error("WithLimits is not supported when streaming; render the table in batch mode");
  }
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
  const CellWidth& widths = config.Stream.Widths;
  if (Status s = CheckWidths("Stream.Widths", widths); !s.ok()) return s;
  // Each column a stream width sets must hold a character beside its padding.
  for (const auto& [col, w] : widths.PerColumn) {
    if (w < 1) continue;
    const std::string column = "column " + std::to_string(col);
    const size_t c = static_cast<size_t>(col);
    if (Status s = CheckStreamRoom(config, "Stream.Widths.PerColumn[" + std::to_string(col) + "]",
                                   column, c, w);
        !s.ok()) {
      return s;
    }
  }
  if (widths.Global < 1) return OkStatus();
  size_t padded = 0;  // the columns with padding of their own; past them the global padding
  for (const CellConfig* section : {&config.Header, &config.Row, &config.Footer}) {
    padded = std::max(padded, section->Padding.PerColumn.size());
  }
  for (size_t c = 0; c <= padded; ++c) {
    if (MapperGet(widths.PerColumn, static_cast<int>(c)) > 0) continue;
    const std::string column = c < padded    ? "column " + std::to_string(c)
                               : padded == 0 ? "every column"
                                             : "every column from " + std::to_string(c) + " on";
    if (Status s = CheckStreamRoom(config, "Stream.Widths.Global", column, c, widths.Global);
        !s.ok()) {
      return s;
    }
  }
  return OkStatus();
}

}  // namespace quorvane::table
