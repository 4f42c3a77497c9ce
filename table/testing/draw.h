// A batch table drawn in ASCII for the table tests: a configuration, a header and rows, with
// further options after the configuration; the drawing and Render's status come back together,
// so a case can look at either.
#ifndef QUORVANE_TABLE_TESTING_DRAW_H_
#define QUORVANE_TABLE_TESTING_DRAW_H_

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "table/render/writer.h"
#include "table/table.h"
#include "table/testing/blueprints.h"

namespace quorvane::table::testing {

struct Drawn {
  Status status;
  std::string text;
};

inline Drawn DrawBatch(const Config& cfg, const std::vector<std::string>& header,
                       const std::vector<std::vector<std::string>>& rows,
                       std::vector<Option> extra = {}) {
  auto out = std::make_shared<render::BufferWriter>();
  std::vector<Option> options = {WithRenderer(AsciiBlueprint()), WithConfig(cfg)};
  options.insert(options.end(), extra.begin(), extra.end());
  auto t = NewTable(out, std::span<const Option>(options));
  t->Header(header);
  for (const auto& r : rows) EXPECT_TRUE(t->Append(r).ok());
  Status s = t->Render();
  return {s, out->str()};
}

}  // namespace quorvane::table::testing

#endif  // QUORVANE_TABLE_TESTING_DRAW_H_
