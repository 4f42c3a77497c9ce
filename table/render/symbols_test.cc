/*
 * Checks the glyph sets that NewSymbols builds from a style number. The helper all() flattens a
 * set into twelve strings in a fixed order, and the tests compare or scan that list. Some sets are
 * compared glyph by glyph; the decorative ones are checked for their name and for glyphs of a
 * plausible length. The last test alters one set and confirms that others of the same style keep
 * their glyphs.
 */
#include "table/render/symbols.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::table::render {
namespace {

// The twelve operations in slot order.
std::vector<std::string> all(const Symbols& s) {
  // The positions matter to the callers: Name is at index 7, where one test writes the expected
  // name and another erases it.
  return {std::string(s.BottomLeft()), std::string(s.BottomMid()), std::string(s.BottomRight()),
          std::string(s.Center()),     std::string(s.Column()),    std::string(s.MidLeft()),
          std::string(s.MidRight()),   std::string(s.Name()),      std::string(s.Row()),
          std::string(s.TopLeft()),    std::string(s.TopMid()),    std::string(s.TopRight())};
}

TEST(SymbolsTest, NumbersOutsideTheTableGiveNothing) {
  // 0 and 45 are the nearest numbers outside the valid range of 1 to 44, so a bound that is off by
  // one shows up here.
  for (int style : {0, -3, 45, 1000}) {
    // Starts as twelve empty strings; just the name is then filled in.
    std::vector<std::string> want(12);
    want[7] = "nothing";
    EXPECT_EQ(all(*NewSymbols(style)), want) << style;
  }
}

TEST(SymbolsTest, FullySpecifiedSets) {
  using V = std::vector<std::string>;
  // BottomLeft BottomMid BottomRight Center Column MidLeft MidRight Name Row TopLeft TopMid
  // TopRight
  const struct {
    int style;
    // Listed in the order all() returns, not in the order of the style table, where the row glyph
    // follows the name.
    V want;
  } cases[] = {
      {1, {"+", "+", "+", "+", "|", "+", "+", "ascii", "-", "+", "+", "+"}},
      {2, {"└", "┴", "┘", "┼", "│", "├", "┤", "light", "─", "┌", "┬", "┐"}},
      {14, {"└", "┴", "┘", "┼", "│", "├", "┤", "light", "─", "┌", "┬", "┐"}},
      {3, {"┗", "┻", "┛", "╋", "┃", "┣", "┫", "heavy", "━", "┏", "┳", "┓"}},
      {9, {"╘", "╧", "╛", "╪", "│", "╞", "╡", "doublelight", "═", "╒", "╤", "╕"}},
      {10, {"╰", "┴", "╯", "┼", "│", "├", "┤", "rounded", "─", "╭", "┬", "╮"}},
      {11, {"", "", "", "|", "|", "|", "|", "markdown", "-", "", "", ""}},
      {5,
       {"╚═╡", "═╧═", "╡═╝", "╪", "╞", "╟ ", " ╢", "doublelong", "═╡═", "╔═╡", "═╤═", "╡═╗"}},
      {13, {"└", "┴", "┘", "+", "│", "├", "┤", "merger", "─", "┌", "┬", "┐"}},
  };
  for (const auto& c : cases) EXPECT_EQ(all(*NewSymbols(c.style)), c.want) << c.style;

  // The middle crossing has no operation of its own; merger keeps it as the light one.
  auto merger = NewSymbols(13);
  // Symbols gives no access to the grid, so the test casts down to the record. The reference form
  // of dynamic_cast throws if the set is of another type.
  EXPECT_EQ(dynamic_cast<const Glyphs&>(*merger).corners[4], "┼");
}

TEST(SymbolsTest, EveryStyleHasItsNameAndDecorativeGlyphsOfOneToFourCharacters) {
  // Holds 45 names because "nothing" takes index 0, which lets the loop index it directly by style
  // number.
  const std::array<std::string_view, 45> names = {
      "nothing",    "ascii",       "light",       "heavy",   "double",   "doublelong", "lightheavy",
      "heavylight", "lightdouble", "doublelight", "rounded", "markdown", "graphical",  "merger",
      "light",      "dotted",      "arrow",       "starry",  "hearts",   "circuit",    "nature",
      "artistic",   "8bit",        "chaos",       "dots",    "blocks",   "zen",        "vintage",
      "sketch",     "arrowdouble", "celestial",   "cyber",   "runic",    "industrial", "ink",
      "arcade",     "blossom",     "frosted",     "mosaic",  "ufo",      "steampunk",  "galaxy",
      "jazz",       "puzzle",      "hypno"};
  for (int style = 1; style <= kStyleCount; ++style) {
    auto s = NewSymbols(style);
    EXPECT_EQ(s->Name(), names[style]);
    // Skips the glyph scan for 1 to 11, 13 and 14, leaving 12 and 15 to 44. The markdown set,
    // number 11, has empty glyphs and would fail the minimum of one character.
    if (style != 12 && style < 15) continue;
    std::vector<std::string> glyphs = all(*s);
    glyphs.erase(glyphs.begin() + 7);  // the name
    for (const std::string& g : glyphs) {
      int codePoints = 0;
      for (unsigned char c : g) codePoints += (c & 0xC0) != 0x80;
      EXPECT_TRUE(codePoints >= 1 && codePoints <= 4) << names[style] << ": \"" << g << '"';
    }
  }
}

TEST(SymbolsTest, EachCallReturnsANewSet) {
  auto a = NewSymbols(1);
  auto b = NewSymbols(1);
  EXPECT_NE(a.get(), b.get());
  // Casting const away is defined behaviour here because NewSymbols creates the Glyphs as a
  // non-const object.
  const_cast<Glyphs&>(dynamic_cast<const Glyphs&>(*a)).row = "=";
  EXPECT_EQ(b->Row(), "-");
  // A set made after the change still has "-", so the change did not reach the style table either.
  EXPECT_EQ(NewSymbols(1)->Row(), "-");
}

}  // namespace
}  // namespace quorvane::table::render
