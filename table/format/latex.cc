// LaTeX: a tabular with booktabs rules (\toprule, \midrule, \bottomrule); alignment in the
// tabular's column list, a line break inside a cell as a nested tabular. With a caption the
// tabular sits in a table float. Needs the package booktabs only.
//
// A horizontal span is a \multicolumn. A vertical span writes its text in its first row and
// leaves the cells below it empty, as booktabs tables do, rather than use \multirow: that keeps
// the output to one package and the text at the top of the block, where a reader starts.
#include <algorithm>
#include <iterator>
#include <string>

#include "table/format/internal/document.h"
#include "table/width/escape.h"

namespace quorvane::table::format {

namespace {

char Letter(ColumnAlign a) {
  switch (a) {
    case ColumnAlign::kCenter:
      return 'c';
    case ColumnAlign::kRight:
      return 'r';
    case ColumnAlign::kLeft:
    case ColumnAlign::kNone:
      break;
  }
  return 'l';
}

ColumnAlign At(const std::vector<ColumnAlign>& aligns, size_t i) {
  return i < aligns.size() ? aligns[i] : ColumnAlign::kNone;
}

// A cell's text; lines after a line break go into a one-column tabular of their own.
std::string Text(std::string_view text, char align) {
  std::string escaped = LatexEscape(text);
  if (text.find('\n') == std::string_view::npos) return escaped;
  std::string out = "\\begin{tabular}[t]{@{}";
  out += align;
  out += "@{}}";
  for (const char ch : escaped) {
    if (ch == '\n') {
      out += "\\\\ ";
    } else {
      out += ch;
    }
  }
  return out + "\\end{tabular}";
}

std::string Line(const Layout& layout, const Row& row, const std::vector<ColumnAlign>& aligns) {
  std::string out;
  for (int c = 0; c < layout.columns; ++c) {
    const size_t i = static_cast<size_t>(c);
    if (c > 0) out += " & ";
    if (i >= row.size()) continue;
    const Cell& cell = row[i];
    const char column = Letter(At(layout.bodyAligns, i));
    const char own = Letter(At(aligns, i));
    const std::string text = cell.covered ? std::string() : Text(cell.text, own);
    if (cell.colSpan > 1 || own != column) {
      const int span = std::max(1, std::min(cell.colSpan, layout.columns - c));
      out += "\\multicolumn{" + std::to_string(span) + "}{" + own + "}{" + text + "}";
      c += span - 1;
    } else {
      out += text;
    }
  }
  out += " \\\\\n";
  return out;
}

}  // namespace

// Line feeds are kept for Text to turn into breaks. `[`, `]` and `*` are braced so that a row
// starting with one is not taken as an argument of the \\ before it; `--` is kept from becoming
// a dash, and quotes from becoming curly ones.
std::string LatexEscape(std::string_view text) {
  struct Replacement {
    char ch;
    std::string_view with;
  };
  static constexpr Replacement kReplacements[] = {
      {'&', "\\&"},
      {'%', "\\%"},
      {'$', "\\$"},
      {'#', "\\#"},
      {'_', "\\_"},
      {'{', "\\{"},
      {'}', "\\}"},
      {'~', "\\textasciitilde{}"},
      {'^', "\\textasciicircum{}"},
      {'\\', "\\textbackslash{}"},
      {'<', "\\textless{}"},
      {'>', "\\textgreater{}"},
      {'|', "\\textbar{}"},
      {'"', "\\textquotedbl{}"},
      {'\'', "\\textquotesingle{}"},
      {'`', "\\textasciigrave{}"},
      {'[', "{[}"},
      {']', "{]}"},
      {'*', "{*}"},
  };
  const std::string plain = width::strip(text);
  std::string out;
  out.reserve(plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    const char ch = plain[i];
    const bool next = i + 1 < plain.size();
    if (ch == '-') {
      out += next && plain[i + 1] == '-' ? "-{}" : "-";
    } else if (ch == '\r') {
      if (!(next && plain[i + 1] == '\n')) out += '\n';
    } else {
      const auto* r = std::find_if(std::begin(kReplacements), std::end(kReplacements),
                                   [ch](const Replacement& x) { return x.ch == ch; });
      if (r != std::end(kReplacements)) {
        out += r->with;
      } else {
        out += ch;
      }
    }
  }
  return out;
}

namespace {

std::string Start(Layout& layout, const Row* header) {
  std::string out;
  if (!layout.caption.empty()) {
    out += "\\begin{table}\n\\centering\n";
    if (!layout.captionBelow) out += "\\caption{" + LatexEscape(layout.caption) + "}\n";
  }
  out += "\\begin{tabular}{";
  for (int c = 0; c < layout.columns; ++c) {
    out += Letter(At(layout.bodyAligns, static_cast<size_t>(c)));
  }
  if (layout.columns == 0) out += 'l';
  out += "}\n\\toprule\n";
  if (header != nullptr) out += Line(layout, *header, layout.headerAligns) + "\\midrule\n";
  return out;
}

std::string Append(const Layout& layout, const Row& row) {
  return Line(layout, row, layout.bodyAligns);
}

std::string Close(const Layout& layout, const Row* footer) {
  std::string out;
  if (footer != nullptr) out += "\\midrule\n" + Line(layout, *footer, layout.footerAligns);
  out += "\\bottomrule\n\\end{tabular}\n";
  if (!layout.caption.empty()) {
    if (layout.captionBelow) out += "\\caption{" + LatexEscape(layout.caption) + "}\n";
    out += "\\end{table}\n";
  }
  return out;
}

}  // namespace

// Placed in the list of formats (table/format/formats.cc).
extern const Writer kLatexWriter = {
    .name = "LaTeX", .start = &Start, .append = &Append, .close = &Close};

}  // namespace quorvane::table::format
