// Settings that a render pass cannot honour are refused before anything is drawn, naming the
// field and the value, instead of being drawn as something else.
#include <string>

#include "table/render/symbols.h"
#include "table/internal/settings.h"
#include "table/internal/validate.h"
#include "table/table.h"
#include "table/width/cell_width.h"

namespace quorvane::table {

namespace {

// A cell aligns "decimal" as well; a caption, which holds no column of numbers, does not.
bool KnownAlign(std::string_view a, bool cell = true) {
  return a == kAlignDefault || a == kAlignLeft || a == kAlignRight || a == kAlignCenter ||
         a == kAlignNone || (cell && a == kAlignDecimal);
}

Status BadAlign(const std::string& field, std::string_view value, bool cell = true) {
  return Error(ErrorKind::kInvalidArgument, field + ": unknown alignment \"" + std::string(value) + "\" (expected \"left\", " +
               "\"right\", \"center\", " + (cell ? "\"decimal\", " : "") + "\"none\" or empty)");
}

// A separator that digits or a point could be read into, or that breaks the line, would make
// the number another one.
Status CheckNumberFormat(const std::string& field, const NumberFormat& f) {
  if (f.Precision < kShortestPrecision || f.Precision > kMaxPrecision) {
    return Error(ErrorKind::kInvalidArgument, field + ".Precision: " + std::to_string(f.Precision) + " is no precision (expected " +
                 std::to_string(kShortestPrecision) + " for the shortest text, or 0 to " +
                 std::to_string(kMaxPrecision) + ")");
  }
  for (const char c : f.Thousands) {
    const auto u = static_cast<unsigned char>(c);
    if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || u < 0x20 || u == 0x7f) {
      return Error(ErrorKind::kInvalidArgument, field + ".Thousands: a separator may hold no digit, point, sign or control "
                   "character");
    }
  }
  return OkStatus();
}

Status CheckNumberFormats(const std::string& field, const NumberFormats& n) {
  if (Status s = CheckNumberFormat(field + ".Global", n.Global); !s.ok()) return s;
  for (size_t i = 0; i < n.PerColumn.size(); ++i) {
    if (Status s = CheckNumberFormat(field + ".PerColumn[" + std::to_string(i) + "]", n.PerColumn[i]);
        !s.ok()) {
      return s;
    }
  }
  return OkStatus();
}

Status BadWidth(const std::string& field, int value) {
  return Error(ErrorKind::kInvalidArgument, field + ": negative width " + std::to_string(value));
}

Status CheckAligns(const std::string& field, const std::vector<Align>& aligns) {
  for (size_t i = 0; i < aligns.size(); ++i) {
    if (!KnownAlign(aligns[i])) return BadAlign(field + "[" + std::to_string(i) + "]", aligns[i]);
  }
  return OkStatus();
}

// A width no table within the size bound can draw: a line of it alone would pass the bound.
Status TooWide(const std::string& field, uint64_t value, uint64_t bound) {
  return Error(ErrorKind::kResourceExhausted,
               field + ": " + std::to_string(value) +
                   " columns cannot be drawn within the table size bound of " +
                   std::to_string(bound) + " bytes (raise it with WithLimits)");
}

Status CheckWidth(const std::string& field, int value, uint64_t bound) {
  if (value < 0) return BadWidth(field, value);
  if (static_cast<uint64_t>(value) > bound) return TooWide(field, static_cast<uint64_t>(value), bound);
  return OkStatus();
}

Status CheckWidths(const std::string& field, const CellWidth& w, uint64_t bound) {
  if (Status s = CheckWidth(field + ".Global", w.Global, bound); !s.ok()) return s;
  uint64_t sum = 0;
  for (const auto& [col, value] : w.PerColumn) {
    const std::string name = field + ".PerColumn[" + std::to_string(col) + "]";
    if (Status s = CheckWidth(name, value, bound); !s.ok()) return s;
    sum += static_cast<uint64_t>(value);
    // Each fits alone, but one line holds them all.
    if (sum > bound) return TooWide(field + ".PerColumn (together)", sum, bound);
  }
  return OkStatus();
}

// Padding is drawn on every line: a line feed in it would split the line, an escape sequence
// would leave its colour or link on past the cell, and a padding wider than the bound can
// never be drawn.
Status CheckPadding(const std::string& field, const Padding& p, uint64_t bound) {
  const std::pair<const std::string*, const char*> texts[] = {
      {&p.Left, "Left"}, {&p.Right, "Right"}, {&p.Top, "Top"}, {&p.Bottom, "Bottom"}};
  for (const auto& [text, name] : texts) {
    for (const char c : *text) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7F) {
        return Error(ErrorKind::kInvalidArgument,
                     field + "." + name +
                         ": padding holds a control character (a line feed, tab or escape "
                         "sequence); padding must be printable text");
      }
    }
    if (text->size() > bound) return TooWide(field + "." + name, text->size(), bound);
  }
  return OkStatus();
}

Status CheckPaddings(const std::string& field, const CellPadding& p, uint64_t bound) {
  if (Status s = CheckPadding(field + ".Global", p.Global, bound); !s.ok()) return s;
  for (size_t i = 0; i < p.PerColumn.size(); ++i) {
    if (Status s = CheckPadding(field + ".PerColumn[" + std::to_string(i) + "]", p.PerColumn[i],
                                bound);
        !s.ok()) {
      return s;
    }
  }
  return OkStatus();
}

Status CheckSection(const std::string& name, const CellConfig& s, uint64_t bound) {
  const int wrap = static_cast<int>(s.Formatting.AutoWrap);
  if (wrap < static_cast<int>(kWrapNone) || wrap > static_cast<int>(kWrapBreak)) {
    return Error(ErrorKind::kInvalidArgument, name + ".Formatting.AutoWrap: unknown wrap mode " + std::to_string(wrap) +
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
  if (Status st = CheckPaddings(name + ".Padding", s.Padding, bound); !st.ok()) return st;
  if (Status st = CheckNumberFormats(name + ".Numbers", s.Numbers); !st.ok()) return st;
  return CheckWidths(name + ".ColMaxWidths", s.ColMaxWidths, bound);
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
    return Error(ErrorKind::kInvalidArgument, message);
  }
  return OkStatus();
}

// MaxWidth gives every cell of a row of `numCols` cells its share as a content limit, padding
// included. A share that leaves no column beside the padding would be no limit at all: the
// setting would do nothing, so it is refused instead.
Status CheckMaxWidthShare(const Config& cfg, int numCols) {
  if (cfg.MaxWidth <= 0 || numCols <= 0) return OkStatus();
  if (cfg.Widths.Global > 0 || !cfg.Widths.PerColumn.empty()) return OkStatus();  // not used
  const int share = cfg.MaxWidth / numCols;
  for (int col = 0; col < numCols; ++col) {
    const auto own = cfg.Row.ColMaxWidths.PerColumn.find(col);
    if (own != cfg.Row.ColMaxWidths.PerColumn.end() && own->second > 0) continue;
    const Padding& p = cfg.Row.Padding.For(static_cast<size_t>(col));
    const int pad = width::CellWidth(p.Left) + width::CellWidth(p.Right);
    if (share > pad) continue;
    return Error(ErrorKind::kInvalidArgument, "MaxWidth: " + std::to_string(cfg.MaxWidth) + " gives each of the " +
                 std::to_string(numCols) + " columns " + std::to_string(share) +
                 " columns, padding included, and the padding of column " + std::to_string(col) +
                 " takes " + std::to_string(pad) + ", which leaves no room for text; give at least " +
                 std::to_string((pad + 1) * numCols) +
                 ", or fit the whole table with WithFitWidth");
  }
  return OkStatus();
}

}  // namespace

Status Table::checkSettings(const internal::Settings& settings) const {
  if (!writer) {
    return Error(ErrorKind::kInvalidArgument,
                 "the table has no writer (NewTable was given nullptr); give it a writer");
  }
  return internal::CheckSettings(settings, renderer ? renderer->Config() : render::Rendition(),
                                 maxColumns());
}

namespace internal {

Status CheckSettings(const Settings& settings, const render::Rendition& rc, int numCols) {
  const Config& config = settings.config;
  const std::optional<int>& fitWidth = settings.fitWidth;
  const Caption& caption = settings.caption;
  const uint64_t bound = settings.sizeBound;
  if (Status s = CheckWidth("MaxWidth", config.MaxWidth, bound); !s.ok()) return s;
  if (Status s = CheckMaxWidthShare(config, numCols); !s.ok()) return s;
  if (Status s = CheckWidths("Widths", config.Widths, bound); !s.ok()) return s;
  if (Status s = CheckWidths("Stream.Widths", config.Stream.Widths, bound); !s.ok()) return s;
  if (Status s = CheckSection("Header", config.Header, bound); !s.ok()) return s;
  if (Status s = CheckSection("Row", config.Row, bound); !s.ok()) return s;
  if (Status s = CheckSection("Footer", config.Footer, bound); !s.ok()) return s;
  // kTerminalWidth was asked when the settings were resolved.
  if (fitWidth && *fitWidth < 1) {
    return Error(ErrorKind::kInvalidArgument, "WithFitWidth: " + std::to_string(*fitWidth) + " columns is not a width");
  }
  if (fitWidth) {
    if (Status s = CheckWidth("WithFitWidth", *fitWidth, bound); !s.ok()) return s;
  }
  if (config.Behavior.Structs.Tags != defaultConfig().Behavior.Structs.Tags) {
    return Error(
        ErrorKind::kInvalidArgument,
        "Behavior.Structs.Tags: records name their columns through TableFields, which reads no "
        "field tags; leave the tags as they are");
  }
  if (IsOn(rc.Settings.CompactMode)) {
    return Error(ErrorKind::kInvalidArgument,
                 "Settings.CompactMode: a compact frame is not drawn by this renderer; leave it "
                 "off or unset");
  }
  if (rc.Symbols && rc.Symbols->Name() == "nothing" &&
      (IsOn(rc.Borders.Left) || IsOn(rc.Borders.Right) || IsOn(rc.Borders.Top) ||
       IsOn(rc.Borders.Bottom) || IsOn(rc.Settings.Separators.BetweenColumns))) {
    return Error(ErrorKind::kInvalidArgument,
                 "Symbols: the glyph set \"nothing\" (NewSymbols of an unknown style) draws "
                 "borders and separators as nothing; choose a style from 1 to " +
                     std::to_string(render::kStyleCount) +
                     " or turn the borders and separators off");
  }
  if (caption.Spot < kCaptionNone || caption.Spot > kCaptionBottomRight) {
    return Error(
        ErrorKind::kInvalidArgument,
        "Caption.Spot: unknown spot " + std::to_string(static_cast<int>(caption.Spot)) +
            " (expected 0 to 6)");
  }
  if (!KnownAlign(caption.Align, false)) return BadAlign("Caption.Align", caption.Align, false);
  return CheckWidth("Caption.Width", caption.Width, bound);
}

// A stream's widths are fixed at Start from Stream.Widths or the header, so the settings that
// size columns from the whole table cannot be honoured there.
Status CheckStreamSettings(const Settings& settings) {
  const Config& config = settings.config;
  const auto unsupported = [](const std::string& setting) {
    return Error(ErrorKind::kInvalidArgument,
                 setting + " is not supported when streaming; set the column widths with " +
                     "Stream.Widths");
  };
  if (settings.limits.Check) {
    // A streamed row is written as it comes: no check can hold before the first byte.
    return Error(
        ErrorKind::kInvalidArgument,
        "WithLimits: Check is not supported when streaming (MaxBytes bounds each row); render "
        "the table in batch mode");
  }
  if (settings.fitTerminal) return unsupported("WithFitWidth(kTerminalWidth)");
  if (settings.fitWidth) return unsupported("WithFitWidth(" + std::to_string(*settings.fitWidth) + ")");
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

}  // namespace internal

}  // namespace quorvane::table
