/*
 * Lines numbers up on their decimal point by adding spaces to cell texts. For a whole table,
 * AlignDecimalColumns measures a column's texts, replaces cells in the pool with filled ones and
 * logs these edits in the context; UnpadNarrowedColumns reads that log, so it has to run
 * afterwards, once the column widths are set. In a stream later rows are unknown, so StreamPad
 * works from one number at a time and a fraction width its caller keeps.
 */
#include "table/internal/decimal.h"

#include <algorithm>

#include "table/internal/settings.h"
#include "table/width/cell_width.h"

namespace quorvane::table::internal {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the group separator at the start of `s`, 0 when there is none.
size_t SeparatorAt(std::string_view s) {
  // Lengths are in bytes, so the spaces outside ASCII count two or three.
  for (std::string_view sep : {",", "'", "_", " ", "\u00a0", "\u202f", "\u2009"}) {
    if (s.substr(0, sep.size()) == sep) return sep.size();
  }
  return 0;
}

// The length in bytes of a leading sign, 0 when there is none; U+2212 takes three bytes but one
// display column.
size_t SignAt(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) return 1;
  if (s.substr(0, 3) == "\u2212") return 3;
  return 0;
}

// Alignment of `section`'s column `col` is "decimal".
bool IsDecimal(const SectionSettings& section, size_t col) {
  return section.IsDecimal(col);
}

}  // namespace

// The point belongs to the fraction, and widths are display columns: "-0.25" gives 2 and 3, "12"
// gives 2 and 0.
DecimalShape ShapeOf(std::string_view text) {
  size_t i = SignAt(text);
  bool digits = false;
  // The whole part: digits, a separator only between two digits.
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      digits = true;
      ++i;
      continue;
    }
    const size_t sep = digits ? SeparatorAt(text.substr(i)) : 0;
    if (sep == 0 || i + sep >= text.size() || !IsDigit(text[i + sep])) break;
    i += sep;
  }
  const size_t point = i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      digits = true;
      ++i;
    }
  }
  // Anything left over, as in "12%" or "1e5", makes the whole text no number.
  if (!digits || i != text.size()) return {};
  return {true, width::CellWidth(text.substr(0, point)), width::CellWidth(text.substr(point))};
}

// The widest whole part and fraction set the target: "708.37" (3 and 3) and "4.6088" (1 and 5) get
// {0, 2} and {2, 0}, both 8 wide. Texts that are no number get no fill.
std::vector<DecimalPad> DecimalPads(std::span<const std::string_view> texts) {
  std::vector<DecimalShape> shapes;
  shapes.reserve(texts.size());
  int whole = 0;
  int fraction = 0;
  for (std::string_view t : texts) {
    shapes.push_back(ShapeOf(t));
    if (!shapes.back().number) continue;
    whole = std::max(whole, shapes.back().whole);
    fraction = std::max(fraction, shapes.back().fraction);
  }
  std::vector<DecimalPad> pads(texts.size());
  for (size_t i = 0; i < shapes.size(); ++i) {
    if (shapes[i].number) pads[i] = {whole - shapes[i].whole, fraction - shapes[i].fraction};
  }
  return pads;
}

// Neither side of `pad` may be negative, as the casts would turn it into a huge length.
std::string Padded(std::string_view text, DecimalPad pad) {
  std::string out(static_cast<size_t>(pad.left), ' ');
  out += text;
  out.append(static_cast<size_t>(pad.right), ' ');
  return out;
}

void AlignDecimalColumns(renderContext& ctx) {
  const Settings& settings = *ctx.settings;
  std::vector<DecimalEdit>& edits = ctx.decimalEdits;
  std::vector<size_t> where;  // pool indices of the column's cells
  std::vector<std::string_view> texts;
  for (int j = 0; j < ctx.numCols; ++j) {
    const size_t col = static_cast<size_t>(j);
    where.clear();
    texts.clear();
    // Sections set to decimal share one list, so header, rows and footer line up with each other.
    const auto collect = [&](const LineMatrix& m) {
      if (j >= m.numCells) return;
      for (int k = 0; k < m.numLines; ++k) {
        const size_t index = m.Index(k, col);
        where.push_back(index);
        texts.push_back(ctx.pool.cells[index]);
      }
    };
    if (IsDecimal(settings.header, col)) collect(ctx.headerLines);
    if (IsDecimal(settings.row, col)) {
      for (const LineMatrix& m : ctx.rowLines) collect(m);
    }
    if (IsDecimal(settings.footer, col)) collect(ctx.footerLines);
    if (texts.empty()) continue;
    const std::vector<DecimalPad> pads = DecimalPads(texts);
    for (size_t i = 0; i < pads.size(); ++i) {
      if (pads[i] == DecimalPad()) continue;
      // The cell is only a view, so the pool has to own the filled text; its address later
      // identifies the edit.
      const std::string_view padded = ctx.pool.Keep(Padded(texts[i], pads[i]));
      edits.push_back({where[i], j, padded.data(), texts[i]});
      ctx.pool.cells[where[i]] = padded;
    }
  }
}

void UnpadNarrowedColumns(renderContext& ctx, const std::function<int(int)>& measured) {
  std::vector<int> narrowed(static_cast<size_t>(ctx.numCols), -1);  // -1: not yet asked
  for (const DecimalEdit& e : ctx.decimalEdits) {
    int& n = narrowed[static_cast<size_t>(e.col)];
    if (n < 0) {
      // A width of 0 sets nothing and so narrows nothing; 11 against a measured 13 does.
      const int w = ctx.widths.Get(e.col);
      n = w > 0 && w < measured(e.col) ? 1 : 0;
    }
    // A cell the pass has since changed (a merge) keeps its new text.
    if (n == 1 && ctx.pool.cells[e.index].data() == e.padded) ctx.pool.cells[e.index] = e.original;
  }
}

// `fraction` is negative until the first number fixes it, even one too wide for `room`. With 3
// fixed and a room of 10, "100" gets three spaces, while "12345678" would need 11 and gets none.
DecimalPad StreamPad(const DecimalShape& shape, int room, int& fraction) {
  if (!shape.number) return {};
  if (fraction < 0) fraction = shape.fraction;
  if (shape.fraction > fraction || shape.whole + fraction > room) return {};
  return {0, fraction - shape.fraction};
}

}  // namespace quorvane::table::internal
