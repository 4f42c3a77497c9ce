// The glyph sets behind NewSymbols, by style number.
#include "table/render/symbols.h"

#include <string>

namespace quorvane::table::render {
namespace {

// The field order is a contract with the brace lists of the table, which fill it by position:
// name, row, column, center, then the 3 by 3 grid from top left to bottom right. Swapping two
// fields still compiles, since they share one type, but moves glyphs in every set. The views point
// at string literals, which live for the whole program.
struct Style {
  std::string_view name, row, column, center;
  std::string_view topLeft, topMid, topRight;
  std::string_view midLeft, midCross, midRight;
  std::string_view bottomLeft, bottomMid, bottomRight;
};

// A one-character box-drawing set: the middle crossing is Center.
constexpr Style Box(std::string_view name, std::string_view row, std::string_view column,
                    std::string_view center, std::string_view tl, std::string_view tm,
                    std::string_view tr, std::string_view ml, std::string_view mr,
                    std::string_view bl, std::string_view bm, std::string_view br) {
  // center goes in twice, as the center and as the grid's middle crossing, so callers give eight
  // border glyphs and not nine. For "heavy" both places hold "╋". A set whose two crossings
  // differ, such as "merger" with "+" and "┼", has to be written out as a full brace list.
  return Style{name, row, column, center, tl, tm, tr, ml, center, mr, bl, bm, br};
}

// Kept as a constant because the table holds it twice, at numbers 2 and 14. Both entries carry the
// name "light", so a name does not lead back to a single number.
constexpr Style kLight = Box("light", "─", "│", "┼", "┌", "┬", "┐", "├", "┤", "└", "┴", "┘");

// Indexed by style number; entry 0 is the empty set given for every unknown number.
// Variation selectors (\uFE0F) and combining overlays (\u0334 to \u0338) are written as escapes
// so that they stay visible here; both take no column of their own.
constexpr Style kStyles[] = {
    {"nothing", "", "", "", "", "", "", "", "", "", "", "", ""},
    {"ascii", "-", "|", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+"},
    kLight,
    Box("heavy", "━", "┃", "╋", "┏", "┳", "┓", "┣", "┫", "┗", "┻", "┛"),
    Box("double", "═", "║", "╬", "╔", "╦", "╗", "╠", "╣", "╚", "╩", "╝"),
    {"doublelong", "═╡═", "╞", "╪", "╔═╡", "═╤═", "╡═╗", "╟ ", "╪ ", " ╢", "╚═╡", "═╧═", "╡═╝"},
    Box("lightheavy", "─", "┃", "╂", "┍", "┯", "┑", "┝", "┥", "┕", "┷", "┙"),
    Box("heavylight", "━", "│", "┿", "┎", "┰", "┒", "┠", "┨", "┖", "┸", "┚"),
    Box("lightdouble", "─", "║", "╫", "╓", "╥", "╖", "╟", "╢", "╙", "╨", "╜"),
    Box("doublelight", "═", "│", "╪", "╒", "╤", "╕", "╞", "╡", "╘", "╧", "╛"),
    Box("rounded", "─", "│", "┼", "╭", "┬", "╮", "├", "┤", "╰", "┴", "╯"),
    {"markdown", "-", "|", "|", "", "", "", "|", "|", "|", "", "", ""},
    {"graphical", "─", "│", "◆", "◤", "▼", "◥", "▶", "◆", "◀", "◣", "▲", "◢"},
    {"merger", "─", "│", "+", "┌", "┬", "┐", "├", "┼", "┤", "└", "┴", "┘"},
    kLight,
    Box("dotted", "┈", "┊", "┼", "┌", "┬", "┐", "├", "┤", "└", "┴", "┘"),
    {"arrow", "→", "↕", "✚", "↘", "⇣", "↙", "↦", "✚", "↤", "↗", "⇡", "↖"},
    {"starry", "⋆", "┆", "✦", "★", "✦", "★", "✧", "✦", "✧", "★", "✦", "★"},
    {"hearts", "♡", "❤\uFE0F", "❤\uFE0F", "♥", "❤\uFE0F", "♥", "❣\uFE0F", "❤\uFE0F", "❣\uFE0F", "♥",
     "❤\uFE0F", "♥"},
    {"circuit", "─", "│", "⊕", "◉", "┬", "◉", "├", "⊕", "┤", "◉", "┴", "◉"},
    {"nature", "🌿", "🌳", "🌸", "🌱", "🌾", "🌱", "🍃", "🌸", "🍃", "🍂", "🍄", "🍂"},
    {"artistic", "∿", "⌇", "✺", "❀", "✽", "❀", "❁", "✺", "❁", "❀", "✽", "❀"},
    {"8bit", "▀", "█", "▓", "█", "█", "█", "█", "▓", "█", "█", "█", "█"},
    {"chaos", "~\u0334", "ǀ\u0337", "✶\u0338", "⌬", "⨳", "⌬", "⧗", "✶\u0338", "⧗", "⌬", "⨳", "⌬"},
    {"dots", "·", "⋮", "•", "•", "•", "•", "•", "•", "•", "•", "•", "•"},
    {"blocks", "▒", "▓", "█", "█", "█", "█", "█", "█", "█", "█", "█", "█"},
    {"zen", "⎯", "│", "◦", "◜", "◦", "◝", "│", "◦", "│", "◟", "◦", "◞"},
    {"vintage", "═", "║", "◈", "❦", "╤", "❧", "╟", "◈", "╢", "❧", "╧", "❦"},
    {"sketch", "~", "¦", "+", "╱", "~", "╲", "|", "+", "|", "╲", "~", "╱"},
    {"arrowdouble", "⇒", "⇕", "⇔", "⇘", "⇓", "⇙", "⇒", "⇔", "⇐", "⇗", "⇑", "⇖"},
    {"celestial", "─", "│", "✶", "☾", "✦", "☽", "✦", "✶", "✦", "✧", "✦", "✧"},
    {"cyber", "─", "┃", "◈", "◢", "┳", "◣", "┣", "◈", "┫", "◥", "┻", "◤"},
    {"runic", "᛫", "ᛁ", "ᛝ", "ᚱ", "ᛏ", "ᚱ", "ᚦ", "ᛝ", "ᚦ", "ᛚ", "ᛉ", "ᛚ"},
    {"industrial", "━", "┃", "╋", "▛", "┳", "▜", "┣", "╋", "┫", "▙", "┻", "▟"},
    {"ink", "∽", "⌇", "✒", "✒", "∾", "✒", "⌇", "✒", "⌇", "✍\uFE0F", "∾", "✍\uFE0F"},
    {"arcade", "═", "║", "╬", "👾", "╦", "👾", "╠", "╬", "╣", "🎮", "╩", "🎮"},
    {"blossom", "🌸", "🌿", "🌺", "🌷", "🌺", "🌷", "🌼", "🌺", "🌼", "🌷", "🌺", "🌷"},
    {"frosted", "┄", "┆", "❄\uFE0F", "❅", "❆", "❅", "❆", "❄\uFE0F", "❆", "❅", "❆", "❅"},
    {"mosaic", "▚▞", "▓", "▩", "▛", "▩", "▜", "▓", "▩", "▓", "▙", "▩", "▟"},
    {"ufo", "·", "┆", "✦", "🛸", "⋆", "🛸", "👽", "✦", "👽", "🌍", "⋆", "🌍"},
    {"steampunk", "═", "║", "⚙", "╔", "⚙", "╗", "╠", "⚙", "╣", "╚", "⚙", "╝"},
    {"galaxy", "·", "⋮", "✺", "🌌", "⋆", "🌌", "🌠", "✺", "🌠", "🌌", "⋆", "🌌"},
    {"jazz", "♪", "♯", "♬", "🎷", "♫", "🎺", "♭", "♬", "♭", "🎸", "♫", "🎸"},
    {"puzzle", "◠", "│", "┼", "╭", "┬", "╮", "├", "┼", "┤", "╰", "┴", "╯"},
    {"hypno", "◠◡", "◎", "◉", "◎", "◉", "◎", "◎", "🌀", "◎", "◎", "◉", "◎"},
};

// The range check in NewSymbols trusts kStyleCount, so a count above the real table would read
// past its end. With 44 styles and the empty set the array must have 45 entries. This checks the
// number of entries and not their order: inserting one in the middle renumbers those after it.
static_assert(std::size(kStyles) == kStyleCount + 1);

}  // namespace

// Copies one table entry into a freshly allocated Glyphs and hands it out as const Symbols. The
// result is never null, so callers need no check for an unknown number.
std::shared_ptr<const Symbols> NewSymbols(int style) {
  // Both bounds are tested before the array is indexed: 44 reads the last entry, while 45, 0 and
  // -3 read entry 0.
  const Style& s = (style >= 1 && style <= kStyleCount) ? kStyles[style] : kStyles[0];
  auto g = std::make_shared<Glyphs>();
  // From here on each text is copied into a string of its own, so the set shares no storage with
  // the table or with another set of the same style.
  g->name = StyleName(std::string(s.name));
  g->row = s.row;
  g->column = s.column;
  g->center = s.center;
  // The order must match the indices that Glyphs reads: midLeft lands in corners[3], midCross in
  // corners[4], midRight in corners[5], bottomLeft in corners[6].
  g->corners = {std::string(s.topLeft),    std::string(s.topMid),    std::string(s.topRight),
                std::string(s.midLeft),    std::string(s.midCross),  std::string(s.midRight),
                std::string(s.bottomLeft), std::string(s.bottomMid), std::string(s.bottomRight)};
  return g;
}

}  // namespace quorvane::table::render
