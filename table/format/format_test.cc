#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "table/format.h"
#include "table/table.h"

namespace quorvane::table {
namespace {

// One small table given to every format.
struct Input {
  std::optional<std::vector<std::string>> header;
  std::vector<std::vector<std::string>> rows;
  std::optional<std::vector<std::string>> footer;
  Caption caption;
  int rowMerge = kMergeNone;
};

const Input kCjk{{{"名称", "Qty"}}, {{"茶 | 绿", "12"}, {"a\\b <x> & y_*z*", "3"}}, {}, {}, 0};
const Input kEmpty{};
const Input kHeaderOnly{{{"Name", "Qty"}}, {}, {}, {}, 0};
const Input kFooterCaption{{{"Name", "Qty"}},
                           {{"apple", "7"}, {"two\nlines", "1"}},
                           {{"Total", "8"}},
                           {"Stock & \"more\"", kCaptionBottomLeft, "", 0},
                           0};
const Input kMerged{{{"Region", "Item", "Qty"}},
                    {{"North", "tea", "1"}, {"North", "tea", "2"}, {"South", "x", "x"}},
                    {},
                    {},
                    kMergeBoth};

std::string Written(Format f, const Input& in, LineEnding ending = LineEnding::kLF) {
  auto out = std::make_shared<render::BufferWriter>();
  Config cfg;
  cfg.Row.Merging.Mode = in.rowMerge;
  cfg.Row.Alignment.PerColumn = {"", "right"};
  auto t = NewTable(out, WithConfig(cfg), WithFormat(f, ending), WithCaption(in.caption));
  if (in.header) t->Header(*in.header);
  for (const auto& row : in.rows) EXPECT_TRUE(t->Append(row).ok());
  if (in.footer) t->Footer(*in.footer);
  const Status s = t->Render();
  EXPECT_TRUE(s.ok()) << s.error().message();
  return out->str();
}

TEST(FormatTest, Dump) {
  for (Format f : {Format::kMarkdown, Format::kCSV, Format::kTSV, Format::kHTML, Format::kLaTeX}) {
    for (const Input* in : {&kCjk, &kEmpty, &kHeaderOnly, &kFooterCaption, &kMerged}) {
      std::cout << "-----\n" << Written(f, *in);
    }
  }
}

}  // namespace
}  // namespace quorvane::table
