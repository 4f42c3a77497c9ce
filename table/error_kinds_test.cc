// Every way the engine refuses a call, with the kind a caller tells it by: a setting it cannot
// honour, a call out of order, a bound, the caller's check, a failed write, a lost row.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/deadline.h"
#include "base/error.h"
#include "table/config.h"
#include "table/limits.h"
#include "table/render/writer.h"
#include "table/table.h"
#include "table/testing/blueprints.h"

namespace quorvane::table {
namespace {

using Cells = std::vector<std::string>;

std::unique_ptr<Table> Batch(const Config& c, std::vector<Option> extra = {}) {
  auto t = NewTable(std::make_shared<render::BufferWriter>(), WithConfig(c));
  for (Option& o : extra) t->Options(std::move(o));
  t->Header({"a", "b"});
  t->Append(Cells{"1", "2"});
  return t;
}

std::unique_ptr<Table> Stream(Config c = {}) {
  c.Stream.Enable = true;
  auto t = NewTable(std::make_shared<render::BufferWriter>(), WithConfig(c));
  t->Header({"a", "b"});
  return t;
}

Status Rendered(const Config& c, std::vector<Option> extra = {}) {
  return Batch(c, std::move(extra))->Render();
}

Status Started(const Config& c) { return Stream(c)->Start(); }

// A stream that started well, then `step` on it.
Status AfterStart(const std::function<Status(Table&)>& step, Config c = {}) {
  auto t = Stream(std::move(c));
  EXPECT_TRUE(t->Start().ok());
  return step(*t);
}

struct Case {
  const char* name;
  std::function<Status()> call;
  ErrorKind kind;
};

TEST(ErrorKindsTest, EachRefusalHasItsKind) {
  const auto config = [](const std::function<void(Config&)>& set) {
    Config c;
    set(c);
    return c;
  };
  const ErrorKind kArgument = ErrorKind::kInvalidArgument;
  const ErrorKind kOrder = ErrorKind::kFailedPrecondition;
  const std::vector<Case> cases = {
      // Settings the pass cannot honour, whatever the table holds.
      {"unknown alignment",
       [&] { return Rendered(config([](Config& c) { c.Row.Alignment.Global = "middle"; })); },
       kArgument},
      {"negative width",
       [&] { return Rendered(config([](Config& c) { c.Widths.Global = -1; })); }, kArgument},
      {"unknown wrap mode",
       [&] { return Rendered(config([](Config& c) { c.Row.Formatting.AutoWrap = static_cast<Wrap>(9); })); },
       kArgument},
      {"unknown merge mode",
       [&] { return Rendered(config([](Config& c) { c.Row.Merging.Mode = static_cast<Merge>(5); })); }, kArgument},
      {"unknown caption spot",
       [&] { return Rendered({}, {WithCaption(Caption{"c", static_cast<CaptionSpot>(42), "", 0})}); }, kArgument},
      {"fit narrower than any table", [&] { return Rendered({}, {WithFitWidth(3)}); }, kArgument},
      {"a batch-only width when streaming",
       [&] { return Started(config([](Config& c) { c.Widths.Global = 20; })); }, kArgument},
      {"merging when streaming",
       [&] { return Started(config([](Config& c) { c.Row.Merging.Mode = kMergeVertical; })); },
       kArgument},
      {"a stream column with no room beside its padding",
       [&] { return Started(config([](Config& c) { c.Stream.Widths.Global = 2; })); }, kArgument},
      // Rows a stream cannot draw in its fixed columns.
      {"a row of the wrong length under StrictColumns",
       [&] {
         return AfterStart([](Table& t) { return Status(t.Append(Cells{"1", "2", "3"})); },
                           config([](Config& c) { c.Stream.StrictColumns = true; }));
       },
       kArgument},
      {"a character wider than its column",
       [&] {
         return AfterStart([](Table& t) { return Status(t.Append(Cells{"哈", "x"})); },
                           config([](Config& c) { c.Stream.Widths.Global = 3; }));
       },
       kArgument},
      // Calls that do not fit the table's state.
      {"Render on a streaming table", [] { return Stream()->Render(); }, kOrder},
      {"Start on a batch table", [] { return Batch({})->Start(); }, kOrder},
      {"Close on a batch table", [] { return Batch({})->Close(); }, kOrder},
      {"Append before Start",
       [] { return Status(Stream()->Append(Cells{"1", "2"})); }, kOrder},
      {"Close before Start", [] { return Stream()->Close(); }, kOrder},
      {"Start twice", [] { return AfterStart([](Table& t) { return t.Start(); }); }, kOrder},
      {"Close twice",
       [] {
         return AfterStart([](Table& t) {
           EXPECT_TRUE(t.Close().ok());
           return t.Close();
         });
       },
       kOrder},
      {"Append after Close",
       [] {
         return AfterStart([](Table& t) {
           EXPECT_TRUE(t.Close().ok());
           return Status(t.Append(Cells{"1", "2"}));
         });
       },
       kOrder},
      {"Header after Start",
       [] {
         return AfterStart([](Table& t) {
           t.Header({"c", "d"});
           return Status(t.Append(Cells{"1", "2"}));
         });
       },
       kOrder},
      // Bounds and the caller's own check.
      {"past the size limit", [] { return Rendered({}, {WithLimits(Limits{10, nullptr})}); },
       ErrorKind::kResourceExhausted},
      {"past the deadline",
       [] {
         const Deadline passed = Deadline::After(std::chrono::milliseconds(0), "drawing");
         return Rendered({}, {WithLimits(Limits{0, [passed] { return passed.Check(); }})});
       },
       ErrorKind::kDeadlineExceeded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Status s = c.call();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind(), c.kind) << s.error().message();
  }
}

// A write that fails is told apart from a refusal by its kind, in both modes, and a renderer's
// wrapping keeps it.
TEST(ErrorKindsTest, AFailedWriteIsOfKindWrite) {
  struct Full final : render::Writer {
    Status Write(std::string_view) override { return Error(ErrorKind::kWrite, "disk full"); }
  };
  auto batch = NewTable(std::make_shared<Full>());
  batch->Append(Cells{"1"});
  const Status rendered = batch->Render();
  ASSERT_FALSE(rendered.ok());
  EXPECT_EQ(rendered.error().kind(), ErrorKind::kWrite);

  Config c;
  c.Stream.Enable = true;
  auto stream = NewTable(std::make_shared<Full>(), WithConfig(c));
  stream->Header({"a"});
  const Status started = stream->Start();
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error().kind(), ErrorKind::kWrite);
}

// A batch row that could not be stored is not lost with an Append result left alone: every
// later Render reports it and draws nothing.
TEST(ErrorKindsTest, ABatchRowLostToMemoryFailsTheRender) {
  Config c;
  int calls = 0;
  c.Row.Filter.Global = [&calls](std::vector<std::string> cells) {
    if (++calls == 2) throw std::bad_alloc();
    return cells;
  };
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithConfig(c));
  t->Append(Cells{"1"});
  t->Append(Cells{"2"});  // memory runs out here
  t->Append(Cells{"3"});
  for (int pass = 0; pass < 2; ++pass) {
    const Status s = t->Render();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind(), ErrorKind::kMemory);
    EXPECT_EQ(s.error().message(), "out of memory");
  }
  EXPECT_EQ(out->str(), "");
}

}  // namespace
}  // namespace quorvane::table
