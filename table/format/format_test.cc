#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/format.h"
#include "table/format/internal/document.h"
#include "table/render/blueprint.h"
#include "table/table.h"

namespace quorvane::table {
namespace {

// One small table given to every format.
struct Input {
  std::optional<std::vector<std::string>> header;
  std::vector<std::vector<std::string>> rows;
  std::optional<std::vector<std::string>> footer;
  Caption caption;
  Merge rowMerge = kMergeNone;
};

// CJK, and the special characters of every format at once.
const Input kSpecial{{{"名称", "Qty"}},
                     {{"茶 | 绿", "12"},
                      {"a\\b <x> & y_*z*", "3"},
                      {"say \"hi\", 'x'\tz\n% $ # ^ ~ {}", "-1"}},
                     {},
                     {},
                     kMergeNone};
const Input kEmpty{};
const Input kHeaderOnly{{{"Name", "Qty"}}, {}, {}, {}, kMergeNone};
const Input kFooterCaption{{{"Name", "Qty"}},
                           {{"apple", "7"}, {"two\nlines", "1"}},
                           {{"Total", "8"}},
                           {"Stock & \"more\"", kCaptionBottomLeft, "", 0},
                           kMergeNone};
const Input kMerged{{{"Region", "Item", "Qty"}},
                    {{"North", "tea", "1"}, {"North", "tea", "2"}, {"South", "x", "x"}},
                    {},
                    {},
                    kMergeBoth};

Config Settings(const Input& in) {
  Config cfg;
  cfg.Row.Merging.Mode = in.rowMerge;
  cfg.Row.Alignment.PerColumn = {"", "right"};
  return cfg;
}

// The table written in `f`, or the error's message.
std::string Written(Format f, const Input& in, std::vector<Option> more = {}) {
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithConfig(Settings(in)), WithFormat(f), WithCaption(in.caption));
  t->Options(std::span<const Option>(more));
  if (in.header) t->Header(*in.header);
  for (const auto& row : in.rows) EXPECT_TRUE(t->Append(row).ok());
  if (in.footer) t->Footer(*in.footer);
  const Status s = t->Render();
  if (!s.ok()) {
    EXPECT_EQ(out->str(), "") << "a refused table writes nothing";
    return "error: " + s.error().message();
  }
  return out->str();
}

TEST(FormatTest, EveryFormatOverTheSameTables) {
  struct Case {
    Format format;
    const Input* input;
    std::string want;
  };
  const std::vector<Case> cases = {
#include "table/format/testdata/cases.inc"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.format, *c.input), c.want)
        << "format " << static_cast<int>(c.format) << ", input "
        << (c.input->header ? c.input->header->front() : "none");
  }
}

TEST(FormatTest, CsvAndTsvLineEndings) {
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithFormat(Format::kCSV, LineEnding::kCRLF));
  ASSERT_TRUE(t->Append({"a\nb", "c"}).ok());
  ASSERT_TRUE(t->Append({"d", "e"}).ok());
  ASSERT_TRUE(t->Render().ok());
  // A line break inside a quoted field is the cell's own, not the record's.
  EXPECT_EQ(out->str(), "\"a\nb\",c\r\nd,e\r\n");
}

// Settings that belong to the drawing are refused by name, before anything is written.
TEST(FormatTest, DrawingSettingsAreRefused) {
  struct Case {
    Format format;
    std::vector<Option> options;
    Input input;
    std::string error;
  };
  Config hide;
  hide.Behavior.AutoHide = State::kOn;
  const std::vector<Case> cases = {
      {Format::kMarkdown, {WithFitWidth(40)}, kHeaderOnly, "WithFitWidth"},
      {Format::kLaTeX, {WithConfig(hide)}, kHeaderOnly, "Behavior.AutoHide"},
      {Format::kHTML, {WithRenderer(render::NewBlueprint())}, kHeaderOnly, "WithRenderer"},
      {Format::kCSV, {}, kFooterCaption, "CSV has no place for a caption"},
      {Format::kTSV, {}, kFooterCaption, "TSV has no place for a caption"},
      {static_cast<Format>(99), {}, kHeaderOnly, "WithFormat: unknown format 99"},
  };
  for (const Case& c : cases) {
    const std::string got = Written(c.format, c.input, c.options);
    EXPECT_NE(got.find("error: "), std::string::npos) << got;
    EXPECT_NE(got.find(c.error), std::string::npos) << got;
  }
}

// Each format's writer is found by its own Format in the list of formats, under the name its
// messages give it, with every step a stream takes.
TEST(FormatTest, EveryFormatHasItsWriter) {
  const std::vector<std::pair<Format, std::string_view>> formats = {
      {Format::kMarkdown, "Markdown"}, {Format::kCSV, "CSV"},     {Format::kTSV, "TSV"},
      {Format::kHTML, "HTML"},         {Format::kLaTeX, "LaTeX"},
  };
  for (const auto& [f, name] : formats) {
    const format::Writer* writer = format::WriterOf(f);
    ASSERT_NE(writer, nullptr) << name;
    EXPECT_EQ(writer->name, name);
    EXPECT_TRUE(writer->start != nullptr && writer->append != nullptr && writer->close != nullptr)
        << name;
  }
  EXPECT_EQ(format::WriterOf(Format::kText), nullptr) << "the drawn table is no format's";
}

// A stream writes each row as it comes, and ends as the whole table would.
TEST(FormatTest, StreamedAsRendered) {
  for (Format f : {Format::kCSV, Format::kTSV, Format::kHTML, Format::kLaTeX, Format::kMarkdown}) {
    auto out = std::make_shared<render::BufferWriter>();
    Config cfg = Settings(kFooterCaption);
    cfg.Stream.Enable = true;
    cfg.Stream.Widths.PerColumn = {{0, 12}};
    const Caption caption = f == Format::kCSV || f == Format::kTSV ? Caption() : kFooterCaption.caption;
    auto t = NewTable(out, WithConfig(cfg), WithFormat(f), WithCaption(caption));
    t->Header(*kFooterCaption.header);
    ASSERT_TRUE(t->Start().ok());
    const size_t opened = out->str().size();
    ASSERT_TRUE(t->Append(kFooterCaption.rows[0]).ok());
    EXPECT_GT(out->str().size(), opened) << "the row is written at once";
    ASSERT_TRUE(t->Append(kFooterCaption.rows[1]).ok());
    t->Footer(*kFooterCaption.footer);
    ASSERT_TRUE(t->Close().ok());
    Input batch = kFooterCaption;
    batch.caption = caption;
    EXPECT_EQ(out->str(), Written(f, batch)) << static_cast<int>(f);
    EXPECT_FALSE(t->Append({"late"}).ok());
  }
}

// A format reads its settings as the drawing does, once when drawing begins: WithMergeRows acts
// before or after WithConfig (the rows' marks restrict HTML's rowspans), and a stream keeps the
// settings of its Start (a line ending given later changes no record).
TEST(FormatTest, SettingsReadWhenDrawingBegins) {
  Config cfg;
  cfg.Row.Merging.Mode = kMergeVertical;
  const auto html = [&](std::vector<Option> options) {
    auto out = std::make_shared<render::BufferWriter>();
    options.push_back(WithFormat(Format::kHTML));
    auto t = NewTable(out, std::span<const Option>(options));
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(t->Append({"a"}).ok());
    EXPECT_TRUE(t->Render().ok());
    return out->str();
  };
  const Mapper<bool> marks = {{0, true}, {1, true}, {3, true}};
  const std::string marked = html({WithConfig(cfg), WithMergeRows(marks)});
  EXPECT_NE(marked.find("rowspan=\"2\""), std::string::npos) << marked;
  EXPECT_EQ(marked.find("rowspan=\"4\""), std::string::npos) << marked;
  EXPECT_EQ(html({WithMergeRows(marks), WithConfig(cfg)}), marked);

  Config streamed;
  streamed.Stream.Enable = true;
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithConfig(streamed), WithFormat(Format::kCSV));
  t->Header({"name", "qty"});
  ASSERT_TRUE(t->Start().ok());
  t->Options(WithFormat(Format::kCSV, LineEnding::kCRLF));
  ASSERT_TRUE(t->Append({"apple", "7"}).ok());
  ASSERT_TRUE(t->Close().ok());
  EXPECT_EQ(out->str(), "NAME,QTY\napple,7\n");
}

// Escape sequences (colours, links) are terminal drawing: dropped by the formats made for
// reading elsewhere, kept as bytes by CSV and TSV, which never filter a cell.
TEST(FormatTest, EscapeSequences) {
  const std::string red = "\x1b[31mred\x1b[0m <";
  EXPECT_EQ(format::MarkdownEscape(red), "red \\<");
  EXPECT_EQ(format::HtmlEscape(red), "red &lt;");
  EXPECT_EQ(format::LatexEscape(red), "red \\textless{}");
  EXPECT_EQ(format::CsvField(red), red);
  EXPECT_EQ(format::TsvField(red), red);
}

}  // namespace
}  // namespace quorvane::table
