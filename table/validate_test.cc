// Settings the engine cannot honour are refused, naming the field and the value.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "table/render/writer.h"
#include "table/table.h"

namespace quorvane::table {
namespace {

// Each case spoils one setting of an otherwise default Config and expects the exact message and no
// output. With one fault a case, the order of the checks does not matter, though CheckSettings
// returns at the first fault. Rewording a message in validate.cc means changing it here too.
TEST(ValidateTest, RefusesWhatItCannotDrawAndWritesNothing) {
  struct Case {
    std::function<void(Config&)> set;
    std::string want;
  };
  // The index in a message is the entry at fault: in the first case the empty alignment at 0
  // passes and "Decimal" at 1 fails, because names are compared with their case. The precisions
  // lie one step outside the range: kMaxPrecision + 1 is 101, and -2 is just below the -1 for the
  // shortest text.
  const std::vector<Case> cases = {
      {[](Config& c) { c.Row.Alignment.PerColumn = {"", "Decimal"}; },
       "Row.Alignment.PerColumn[1]: unknown alignment \"Decimal\" (expected \"left\", \"right\", "
       "\"center\", \"decimal\", \"none\" or empty)"},
      {[](Config& c) { c.Header.Alignment.Global = "Left"; },
       "Header.Alignment.Global: unknown alignment \"Left\" (expected \"left\", \"right\", "
       "\"center\", \"decimal\", \"none\" or empty)"},
      {[](Config& c) { c.Footer.ColumnAligns = {"middle"}; },
       "Footer.ColumnAligns[0]: unknown alignment \"middle\" (expected \"left\", \"right\", "
       "\"center\", \"decimal\", \"none\" or empty)"},
      {[](Config& c) { c.Row.Numbers.PerColumn = {{}, {kMaxPrecision + 1, "", {}}}; },
       "Row.Numbers.PerColumn[1].Precision: 101 is no precision (expected -1 for the shortest "
       "text, or 0 to 100)"},
      {[](Config& c) { c.Header.Numbers.Global.Precision = -2; },
       "Header.Numbers.Global.Precision: -2 is no precision (expected -1 for the shortest text, "
       "or 0 to 100)"},
      {[](Config& c) { c.Row.Numbers.Global.Thousands = "."; },
       "Row.Numbers.Global.Thousands: a separator may hold no digit, point, sign or control "
       "character"},
      {[](Config& c) { c.Footer.Numbers.Global.Thousands = "\n"; },
       "Footer.Numbers.Global.Thousands: a separator may hold no digit, point, sign or control "
       "character"},
      {[](Config& c) { c.Row.Formatting.AutoWrap = static_cast<Wrap>(7); },
       "Row.Formatting.AutoWrap: unknown wrap mode 7 (expected 0 to 3)"},
      {[](Config& c) { c.Header.Formatting.AutoWrap = static_cast<Wrap>(-1); },
       "Header.Formatting.AutoWrap: unknown wrap mode -1 (expected 0 to 3)"},
      {[](Config& c) { c.MaxWidth = -5; }, "MaxWidth: negative width -5"},
      {[](Config& c) { c.Widths.Global = -1; }, "Widths.Global: negative width -1"},
      {[](Config& c) { c.Widths.PerColumn = {{2, -3}}; }, "Widths.PerColumn[2]: negative width -3"},
      {[](Config& c) { c.Row.ColMaxWidths.PerColumn = {{0, -1}}; },
       "Row.ColMaxWidths.PerColumn[0]: negative width -1"},
  };
  for (const Case& c : cases) {
    Config cfg;
    c.set(cfg);
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, WithConfig(cfg));
    t->Header({"a", "b"});
    (void)t->Append({"1", "2"});
    const Status s = t->Render();
    // ASSERT ends the test at the first case that is not refused, because the next line reads the
    // error of a failed status.
    ASSERT_FALSE(s.ok()) << c.want;
    EXPECT_EQ(s.error().message(), c.want);
    EXPECT_EQ(out->str(), "");
  }
}

// Runs each bad caption through both entry points, Render for a batch table and Start for a
// stream, which must give the same message and write nothing.
TEST(ValidateTest, RefusesACaptionOutOfRange) {
  struct Case {
    Caption caption;
    std::string want;
  };
  // 7 and -1 lie one step outside the spots 0 to 6. The other cases use a known spot, because
  // CheckSettings tests the spot first, then the alignment and last the width, and would otherwise
  // stop too early.
  const std::vector<Case> cases = {
      {{"t", static_cast<CaptionSpot>(7), "", 0}, "Caption.Spot: unknown spot 7 (expected 0 to 6)"},
      {{"t", static_cast<CaptionSpot>(-1), "", 0}, "Caption.Spot: unknown spot -1 (expected 0 to 6)"},
      {{"t", kCaptionTopLeft, "justify", 0},
       "Caption.Align: unknown alignment \"justify\" (expected \"left\", \"right\", "
       "\"center\", \"none\" or empty)"},
      // A caption holds no column of numbers to line up.
      {{"t", kCaptionTopLeft, "decimal", 0},
       "Caption.Align: unknown alignment \"decimal\" (expected \"left\", \"right\", "
       "\"center\", \"none\" or empty)"},
      {{"t", kCaptionBottomRight, "", -3}, "Caption.Width: negative width -3"},
  };
  for (bool streaming : {false, true}) {
    for (const Case& c : cases) {
      Config cfg;
      cfg.Stream.Enable = streaming;
      auto out = std::make_shared<render::BufferWriter>();
      auto t = NewTable(out, WithConfig(cfg), WithCaption(c.caption));
      t->Header({"a", "b"});
      // A stream has to fail in Start already, so no row is appended to it; for a batch table the
      // OkStatus only fills the variable until Render sets it below.
      Status s = streaming ? t->Start() : OkStatus();
      if (!streaming) {
        (void)t->Append({"1", "2"});
        s = t->Render();
      }
      ASSERT_FALSE(s.ok()) << c.want;
      EXPECT_EQ(s.error().message(), c.want);
      EXPECT_EQ(out->str(), "");
    }
  }
}

// Zero needs a test of its own: CheckWidth refuses only negative widths and those above the bound,
// so 0 is caught by the separate comparison with 1 in CheckSettings.
TEST(ValidateTest, FitWidthBelowOneIsRefused) {
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithFitWidth(0));
  (void)t->Append({"1"});
  const Status s = t->Render();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "WithFitWidth: 0 columns is not a width");
  EXPECT_EQ(out->str(), "");
}

// Start checks the same settings as Render, and refuses those a stream cannot honour, before
// it writes anything.
TEST(ValidateTest, StreamingRefusesWhatItCannotHonourAtStart) {
  struct Case {
    std::function<void(Config&)> set;
    // Fit widths and limits are table options, not Config fields, so a case can bring them beside
    // its change to the Config.
    std::vector<Option> options;
    std::string want;
  };
  // The negative stream widths must fail in CheckSettings, since CheckStreamSettings passes over
  // widths below 1. In the per-column case column 0 is 4 wide and passes, while the header padding
  // of 2 takes all of column 1, so 3 is the least. The message says "every column" when no section
  // has per-column padding.
  const std::vector<Case> cases = {
      {[](Config& c) { c.Row.Formatting.AutoWrap = static_cast<Wrap>(7); }, {},
       "Row.Formatting.AutoWrap: unknown wrap mode 7 (expected 0 to 3)"},
      {[](Config& c) { c.Header.Alignment.Global = "middle"; }, {},
       "Header.Alignment.Global: unknown alignment \"middle\" (expected \"left\", \"right\", "
       "\"center\", \"decimal\", \"none\" or empty)"},
      {[](Config&) {}, {WithLimits(Limits{0, [] { return OkStatus(); }})},
       "WithLimits: Check is not supported when streaming (MaxBytes bounds each row); render the "
       "table in batch mode"},
      {[](Config&) {}, {WithFitWidth(40)},
       "WithFitWidth(40) is not supported when streaming; set the column widths with "
       "Stream.Widths"},
      {[](Config&) {}, {WithFitWidth(kTerminalWidth)},
       "WithFitWidth(kTerminalWidth) is not supported when streaming; set the column widths with "
       "Stream.Widths"},
      {[](Config& c) { c.Widths.Global = 20; }, {},
       "Widths.Global 20 is not supported when streaming; set the column widths with "
       "Stream.Widths"},
      {[](Config& c) { c.Widths.PerColumn = {{1, 6}}; }, {},
       "Widths.PerColumn[1] 6 is not supported when streaming; set the column widths with "
       "Stream.Widths"},
      {[](Config& c) { c.MaxWidth = 30; }, {},
       "MaxWidth 30 is not supported when streaming; set the column widths with Stream.Widths"},
      {[](Config& c) { c.Stream.Widths.Global = -1; }, {}, "Stream.Widths.Global: negative width -1"},
      {[](Config& c) { c.Stream.Widths.PerColumn = {{1, -2}}; }, {},
       "Stream.Widths.PerColumn[1]: negative width -2"},
      {[](Config& c) { c.Stream.Widths.PerColumn = {{0, 4}, {1, 2}}; }, {},
       "Stream.Widths.PerColumn[1]: column 1 is 2 columns wide, but the Header padding takes 2; "
       "it must be at least 3 to hold a character"},
      {[](Config& c) { c.Stream.Widths.Global = 1; }, {},
       "Stream.Widths.Global: every column is 1 columns wide, but the Header padding takes 2; it "
       "must be at least 3 to hold a character"},
      {[](Config& c) {
         // Column 1 of the row pads 3 + 2 = 5 columns, so a width of 4 holds no text and 6 is the
         // least. Column 0 and the header padding of column 1 fit in 4, so the check gets as far
         // as this padding.
         c.Stream.Widths.Global = 4;
         c.Row.Padding.PerColumn = {{}, {"   ", "  ", "", "", true}};
       },
       {},
       "Stream.Widths.Global: column 1 is 4 columns wide, but the Row padding takes 5; it must be "
       "at least 6 to hold a character"},
  };
  for (const Case& c : cases) {
    Config cfg;
    cfg.Stream.Enable = true;
    c.set(cfg);
    auto out = std::make_shared<render::BufferWriter>();
    std::vector<Option> options = {WithConfig(cfg)};
    options.insert(options.end(), c.options.begin(), c.options.end());
    auto t = NewTable(out, std::span<const Option>(options));
    t->Header({"a", "b"});
    const Status s = t->Start();
    ASSERT_FALSE(s.ok()) << c.want;
    EXPECT_EQ(s.error().message(), c.want);
    EXPECT_EQ(out->str(), "");
  }
}

// The counterpart of the refusals: five accepted alignments, one for each cell, and kWrapBreak,
// the highest wrap mode CheckSection lets through. Only the status is checked, not what is drawn.
TEST(ValidateTest, KnownValuesStillDraw) {
  Config cfg;
  cfg.Row.Alignment.PerColumn = {"", "none", "left", "right", "center"};
  cfg.Row.Formatting.AutoWrap = kWrapBreak;
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithConfig(cfg));
  (void)t->Append({"1", "2", "3", "4", "5"});
  EXPECT_TRUE(t->Render().ok());
}

}  // namespace
}  // namespace quorvane::table
