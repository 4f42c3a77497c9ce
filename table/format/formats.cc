// The one ordered list of the output formats (table/format/internal/document.h). A format's
// writer is defined in its own file, table/format/<name>.cc, and declared here, beside its
// place.
#include "table/format/internal/document.h"

namespace quorvane::table::format {

extern const Writer kMarkdownWriter;
extern const Writer kCsvWriter;
extern const Writer kTsvWriter;
extern const Writer kHtmlWriter;
extern const Writer kLatexWriter;

const Writer* WriterOf(Format f) {
  struct Entry {
    Format format;
    const Writer* writer;
  };
  static constexpr Entry kFormats[] = {
      {Format::kMarkdown, &kMarkdownWriter},  // markdown.cc
      {Format::kCSV, &kCsvWriter},            // delimited.cc
      {Format::kTSV, &kTsvWriter},            // delimited.cc
      {Format::kHTML, &kHtmlWriter},          // html.cc
      {Format::kLaTeX, &kLatexWriter},        // latex.cc
  };
  for (const Entry& entry : kFormats) {
    if (entry.format == f) return entry.writer;
  }
  return nullptr;
}

}  // namespace quorvane::table::format
