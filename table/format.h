// The output formats a table can be written in besides its drawing (WithFormat in
// table/table.h): Markdown, CSV, TSV, HTML and LaTeX. Each follows its own standard; the
// header, rows, footer, caption, alignments and merged cells keep the meaning they have in the
// drawn table (docs/table-engine.md, "Output formats").
#ifndef QUORVANE_TABLE_FORMAT_H_
#define QUORVANE_TABLE_FORMAT_H_

#include "base/cxx20.h"  // IWYU pragma: keep

namespace quorvane::table {

enum class Format {
  kText,      // the drawn table (the default)
  kMarkdown,  // a GitHub-flavoured Markdown pipe table
  kCSV,       // comma-separated values (RFC 4180)
  kTSV,       // tab-separated values (text/tab-separated-values)
  kHTML,      // an HTML <table>
  kLaTeX,     // a LaTeX tabular with booktabs rules
};

// The line ending of CSV and TSV records; the other formats always end lines with "\n".
enum class LineEnding {
  kLF,
  kCRLF,
};

}  // namespace quorvane::table

#endif  // QUORVANE_TABLE_FORMAT_H_
