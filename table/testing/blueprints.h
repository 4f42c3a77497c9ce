// The line renderers the table tests draw with. ASCII glyphs make expected tables read plainly,
// but every junction is "+" there, so a line drawn as the wrong kind (a separator as a top line,
// say) cannot show; a test that loops over kTestStyles draws in the "light" box style as well,
// its ASCII expectation turned into box glyphs by Boxed.
#ifndef QUORVANE_TABLE_TESTING_BLUEPRINTS_H_
#define QUORVANE_TABLE_TESTING_BLUEPRINTS_H_

#include <memory>
#include <string>
#include <string_view>

#include "table/render/blueprint.h"
#include "table/render/symbols.h"

namespace quorvane::table::testing {

inline std::shared_ptr<render::Renderer> StyleBlueprint(int style) {
  render::Rendition r;
  r.Symbols = render::NewSymbols(style);
  return render::NewBlueprint(r);
}

inline std::shared_ptr<render::Renderer> AsciiBlueprint() {
  return StyleBlueprint(render::kStyleAscii);
}

// An ASCII drawing unchanged.
inline std::string Same(std::string_view ascii) { return std::string(ascii); }

// An ASCII drawing of a plain grid as the "light" style draws it: a border line that is the
// first line is a top line, one that is the last line a bottom line, any other a separator; "-"
// becomes "─" and "|" "│" throughout (so the cells must hold neither "|" nor a line of "+").
inline std::string Boxed(std::string_view ascii) {
  std::string out;
  size_t start = 0;
  while (start < ascii.size()) {
    size_t end = ascii.find('\n', start);
    end = end == std::string_view::npos ? ascii.size() : end + 1;
    const std::string_view line = ascii.substr(start, end - start);
    const bool border = !line.empty() && line.front() == '+';
    const bool top = border && start == 0;
    const bool bottom = border && !top && end == ascii.size();
    const std::string_view left = top ? "┌" : bottom ? "└" : "├";
    const std::string_view mid = top ? "┬" : bottom ? "┴" : "┼";
    const std::string_view right = top ? "┐" : bottom ? "┘" : "┤";
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (border && c == '+') {
        const bool last = i + 1 == line.size() || line[i + 1] == '\n';
        out += i == 0 ? left : last ? right : mid;
      } else if (c == '-' && border) {
        out += "─";
      } else if (c == '|') {
        out += "│";
      } else {
        out += c;
      }
    }
    start = end;
  }
  return out;
}

// The styles a drawing test runs in, with what becomes of its ASCII expectation.
struct TestStyle {
  const char* name;
  int style;
  std::string (*expect)(std::string_view ascii);
};
inline constexpr TestStyle kTestStyles[] = {{"ascii", render::kStyleAscii, Same},
                                            {"light", render::kStyleLight, Boxed}};

}  // namespace quorvane::table::testing

#endif  // QUORVANE_TABLE_TESTING_BLUEPRINTS_H_
