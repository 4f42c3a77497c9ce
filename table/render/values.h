// The value kinds that the configuration and the line renderer share: the three-valued switch
// State, the alignment text Align, Mapper, a cell's Padding and the CellWidth limits.
//
// They are the table's own names (quorvane::table), kept in the renderer's library because the
// renderer reads them and must not depend on the table above it; table/config.h builds the
// configuration records on them.
#ifndef QUORVANE_TABLE_RENDER_VALUES_H_
#define QUORVANE_TABLE_RENDER_VALUES_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <map>
#include <string>
#include <string_view>

namespace quorvane::table {

// A three-valued switch. Tests ask either "is it on?" or "is it off?"; an unset switch answers
// no to both, so it acts as off where on is asked for and as on where off is asked for.
enum class State : int { kOff = -1, kUnset = 0, kOn = 1 };

inline constexpr bool IsOn(State s) { return s == State::kOn; }
inline constexpr bool IsOff(State s) { return s == State::kOff; }

// "on", "off", and "undefined" for every other value (unset included).
inline constexpr std::string_view ToString(State s) {
  switch (s) {
    case State::kOn:
      return "on";
    case State::kOff:
      return "off";
    default:
      return "undefined";
  }
}

// An alignment text: "left", "right", "center", "none", "decimal" (the table lines up the points
// of a column's numbers; a renderer is handed render::TextAlign::kRight for it), or empty
// (unset: the next more general setting applies). Kept as text so that unrecognised values
// survive and format flush left.
using Align = std::string;

inline constexpr std::string_view kAlignDefault = "";
inline constexpr std::string_view kAlignLeft = "left";
inline constexpr std::string_view kAlignRight = "right";
inline constexpr std::string_view kAlignCenter = "center";
inline constexpr std::string_view kAlignNone = "none";
inline constexpr std::string_view kAlignDecimal = "decimal";

// A map from a column (or row) index to a number or flag.
template <typename V>
using Mapper = std::map<int, V>;

// Reads a Mapper entry; a missing key reads as the zero value.
template <typename V>
V MapperGet(const Mapper<V>& m, int key) {
  auto it = m.find(key);
  return it == m.end() ? V{} : it->second;
}

// Padding around a cell's text.
struct Padding {
  std::string Left;
  std::string Right;
  std::string Top;
  std::string Bottom;
  bool Overwrite = false;

  // Set when any text is non-empty or Overwrite is true; merges copy only set paddings.
  bool IsSet() const {
    return !Left.empty() || !Right.empty() || !Top.empty() || !Bottom.empty() || Overwrite;
  }

  friend bool operator==(const Padding&, const Padding&) = default;
};

// A width for every column (Global) and widths by column index (PerColumn); 0 means none.
struct CellWidth {
  int Global = 0;
  Mapper<int> PerColumn;

  friend bool operator==(const CellWidth&, const CellWidth&) = default;
};

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_RENDER_VALUES_H_
