// A whole document written in a format's steps, and merged cells found over the cells' texts.
#include <algorithm>
#include <cstddef>
#include <string>

#include "table/format/internal/document.h"

namespace quorvane::table::format {

namespace {

// An empty list restricts nothing, but once a list has entries, an index past its end counts as
// unmarked.
bool Marked(const std::vector<bool>& marks, size_t i) {
  return marks.empty() || (i < marks.size() && marks[i]);
}

// True for empty text as well; blank cells never start a span, so neighbouring gaps are not
// merged.
bool Blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

// Bit 1 of the mode merges down, bit 2 across, and exactly 4 merges down hierarchically. Merging
// across runs first because merging down compares its spans.
void FindSpans(std::vector<Row>& rows, const MergeRule& rule) {
  if (rule.mode == 0) return;
  const bool horizontal = (rule.mode & 2) != 0 && rule.mode != 4;
  const bool vertical = (rule.mode & 1) != 0 || rule.mode == 4;
  const bool hierarchical = rule.mode == 4;
  // hspan[r][c]: the first column and width of the horizontal span cell (r, c) belongs to.
  std::vector<std::vector<std::pair<size_t, int>>> hspan(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    Row& row = rows[r];
    hspan[r].resize(row.size());
    // Filled in before the marks are checked, since the vertical pass reads these entries for
    // unmarked rows too.
    for (size_t c = 0; c < row.size(); ++c) hspan[r][c] = {c, 1};
    if (!horizontal || !Marked(rule.rows, r)) continue;
    for (size_t c = 0; c < row.size(); ++c) {
      if (!Marked(rule.columns, c) || Blank(row[c].text)) continue;
      size_t e = c;
      while (e + 1 < row.size() && Marked(rule.columns, e + 1) && row[e + 1].text == row[c].text) {
        ++e;
      }
      // For "South", "x", "x" in mode 3, c is 1 and e is 2: the first "x" gets colSpan 2 and the
      // second is covered.
      row[c].colSpan = static_cast<int>(e - c + 1);
      for (size_t i = c; i <= e; ++i) {
        hspan[r][i] = {c, row[c].colSpan};
        if (i > c) row[i].covered = true;
      }
      c = e;
    }
  }
  if (!vertical) return;
  // continues[r][c]: cell (r, c) is part of the cell above it.
  std::vector<std::vector<bool>> continues(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) continues[r].resize(rows[r].size());
  for (size_t r = 1; r < rows.size(); ++r) {
    // Both rows must be marked: with rows 0, 1 and 3 marked, four equal rows give one span of two,
    // and row 3 stays alone.
    if (!Marked(rule.rows, r) || !Marked(rule.rows, r - 1)) continue;
    const Row& up = rows[r - 1];
    const Row& down = rows[r];
    for (size_t c = 0; c < std::min(up.size(), down.size()); ++c) {
      if (hierarchical && c > 0 && !continues[r][c - 1]) break;
      // Equal text is not enough: the horizontal spans must also start and end at the same
      // columns, which keeps merged blocks rectangular.
      const bool same = Marked(rule.columns, c) && !Blank(up[c].text) && up[c].text == down[c].text &&
                        hspan[r - 1][c] == hspan[r][c];
      continues[r][c] = same;
      // In hierarchical mode a column merges only where every column to its left does.
      if (!same && hierarchical) break;
    }
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      // Passes on only the top cell of a vertical run; cells in the last row get through too and
      // are dropped once end equals r.
      if (continues[r][c] || (r + 1 < rows.size() && !(c < continues[r + 1].size() &&
                                                        continues[r + 1][c]))) {
        continue;
      }
      size_t end = r;
      while (end + 1 < rows.size() && c < continues[end + 1].size() && continues[end + 1][c]) {
        ++end;
      }
      if (end == r) continue;
      // Only the span's first column carries the row span; the whole block is covered below.
      if (hspan[r][c].first == c) rows[r][c].rowSpan = static_cast<int>(end - r + 1);
      for (size_t k = r + 1; k <= end; ++k) rows[k][c].covered = true;
    }
  }
}

std::string Write(const Writer& writer, const Document& doc) {
  if (writer.document != nullptr) return writer.document(doc);
  // A copy, because start takes the layout by mutable reference and the later steps must see what
  // it changed.
  Layout layout = doc.layout;
  std::string out = writer.start(layout, doc.header ? &*doc.header : nullptr);
  for (const Row& row : doc.body) out += writer.append(layout, row);
  out += writer.close(layout, doc.footer ? &*doc.footer : nullptr);
  return out;
}

}  // namespace quorvane::table::format
