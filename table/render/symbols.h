// Border glyph sets: the strings a renderer draws a table's frame with, chosen by style number.
#ifndef QUORVANE_TABLE_RENDER_SYMBOLS_H_
#define QUORVANE_TABLE_RENDER_SYMBOLS_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quorvane::table::render {

// How a renderer reads a glyph set. A glyph is any UTF-8 string: usually one character, but it
// may be several, contain spaces, or be empty. Widths are measured by the renderer.
class Symbols {
 public:
  virtual ~Symbols() = default;

  virtual std::string_view BottomLeft() const = 0;
  virtual std::string_view BottomMid() const = 0;
  virtual std::string_view BottomRight() const = 0;
  virtual std::string_view Center() const = 0;
  virtual std::string_view Column() const = 0;
  virtual std::string_view MidLeft() const = 0;
  virtual std::string_view MidRight() const = 0;
  virtual std::string_view Name() const = 0;
  virtual std::string_view Row() const = 0;
  virtual std::string_view TopLeft() const = 0;
  virtual std::string_view TopMid() const = 0;
  virtual std::string_view TopRight() const = 0;
};

// The name of a glyph set.
class StyleName {
 public:
  StyleName() = default;
  explicit StyleName(std::string name) : name_(std::move(name)) {}
  std::string_view String() const { return name_; }

 private:
  std::string name_;
};

// The record behind every glyph set. corners is a 3 by 3 grid in reading order (top left, top
// middle, top right, middle left, middle crossing, middle right, bottom left, ...). No operation
// returns the grid's middle crossing (corners[4]): a renderer draws crossings with Center().
struct Glyphs final : Symbols {
  StyleName name;
  std::string row;
  std::string column;
  std::string center;
  std::array<std::string, 9> corners;

  std::string_view BottomLeft() const override { return corners[6]; }
  std::string_view BottomMid() const override { return corners[7]; }
  std::string_view BottomRight() const override { return corners[8]; }
  std::string_view Center() const override { return center; }
  std::string_view Column() const override { return column; }
  std::string_view MidLeft() const override { return corners[3]; }
  std::string_view MidRight() const override { return corners[5]; }
  std::string_view Name() const override { return name.String(); }
  std::string_view Row() const override { return row; }
  std::string_view TopLeft() const override { return corners[0]; }
  std::string_view TopMid() const override { return corners[1]; }
  std::string_view TopRight() const override { return corners[2]; }
};

// Style numbers of the named sets; every other number gives the empty set "nothing".
inline constexpr int kStyleAscii = 1;
inline constexpr int kStyleLight = 2;
inline constexpr int kStyleCount = 44;

// A new, independent glyph set for `style` (1 to 44), or the set "nothing" whose glyphs are all
// empty for any other number.
std::shared_ptr<const Symbols> NewSymbols(int style);

}  // namespace quorvane::table::render

#endif  // QUORVANE_TABLE_RENDER_SYMBOLS_H_
