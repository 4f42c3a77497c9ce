// The steps of every format, and merged cells found over the cells' texts.
#include <algorithm>
#include <cstddef>
#include <string>

#include "table/format/internal/document.h"

namespace quorvane::table::format {

namespace {

bool Marked(const std::vector<bool>& marks, size_t i) {
  return marks.empty() || (i < marks.size() && marks[i]);
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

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
    for (size_t c = 0; c < row.size(); ++c) hspan[r][c] = {c, 1};
    if (!horizontal || !Marked(rule.rows, r)) continue;
    for (size_t c = 0; c < row.size(); ++c) {
      if (!Marked(rule.columns, c) || Blank(row[c].text)) continue;
      size_t e = c;
      while (e + 1 < row.size() && Marked(rule.columns, e + 1) && row[e + 1].text == row[c].text) {
        ++e;
      }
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
    if (!Marked(rule.rows, r) || !Marked(rule.rows, r - 1)) continue;
    const Row& up = rows[r - 1];
    const Row& down = rows[r];
    for (size_t c = 0; c < std::min(up.size(), down.size()); ++c) {
      if (hierarchical && c > 0 && !continues[r][c - 1]) break;
      const bool same = Marked(rule.columns, c) && !Blank(up[c].text) && up[c].text == down[c].text &&
                        hspan[r - 1][c] == hspan[r][c];
      continues[r][c] = same;
      if (!same && hierarchical) break;
    }
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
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

std::vector<int> MarkdownWidths(const Document& doc) {
  std::vector<int> widths(static_cast<size_t>(doc.layout.columns), 3);
  auto raise = [&](const Row& row) {
    for (size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      widths[c] = std::max(widths[c], MarkdownWidth(row[c].text));
    }
  };
  if (doc.header) raise(*doc.header);
  for (const Row& row : doc.body) raise(row);
  if (doc.footer) raise(*doc.footer);
  return widths;
}

std::string Opening(const Layout& layout, const Row* header) {
  switch (layout.format) {
    case Format::kMarkdown:
      return MarkdownOpening(layout, header);
    case Format::kCSV:
    case Format::kTSV:
      return header != nullptr ? DelimitedRow(layout, *header) : std::string();
    case Format::kHTML:
      return HtmlOpening(layout, header);
    case Format::kLaTeX:
      return LatexOpening(layout, header);
    case Format::kText:
      break;
  }
  return {};
}

std::string BodyRow(const Layout& layout, const Row& row) {
  switch (layout.format) {
    case Format::kMarkdown:
      return MarkdownRow(layout, row);
    case Format::kCSV:
    case Format::kTSV:
      return DelimitedRow(layout, row);
    case Format::kHTML:
      return HtmlRow(layout, row);
    case Format::kLaTeX:
      return LatexRow(layout, row);
    case Format::kText:
      break;
  }
  return {};
}

std::string Closing(const Layout& layout, const Row* footer) {
  switch (layout.format) {
    case Format::kMarkdown:
      return MarkdownClosing(layout, footer);
    case Format::kCSV:
    case Format::kTSV:
      return footer != nullptr ? DelimitedRow(layout, *footer) : std::string();
    case Format::kHTML:
      return HtmlClosing(layout, footer);
    case Format::kLaTeX:
      return LatexClosing(layout, footer);
    case Format::kText:
      break;
  }
  return {};
}

std::string Write(const Document& doc) {
  std::string out = Opening(doc.layout, doc.header ? &*doc.header : nullptr);
  if (doc.layout.format == Format::kCSV || doc.layout.format == Format::kTSV) {
    for (const Row& row : doc.body) AppendDelimitedRow(doc.layout, row, out);
  } else {
    for (const Row& row : doc.body) out += BodyRow(doc.layout, row);
  }
  out += Closing(doc.layout, doc.footer ? &*doc.footer : nullptr);
  return out;
}

}  // namespace quorvane::table::format
