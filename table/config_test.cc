/*
 * Checks how one configuration is laid over another: which source fields replace the
 * destination's, which count as not given and leave it alone, and which lists and maps are
 * combined entry by entry. The destinations are largely built from defaultConfig(), so the
 * expected values pin the engine's defaults as well, and changing a default can fail a merge test.
 * The text and predicates of State are checked too.
 */
#include "table/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::table {
namespace {

// Both sides may be empty: such a padding counts as set only with `overwrite` on, and otherwise a
// merge passes over it.
Padding padding(std::string left, std::string right, bool overwrite = false) {
  Padding p;
  p.Left = std::move(left);
  p.Right = std::move(right);
  p.Overwrite = overwrite;
  return p;
}

TEST(StateTest, TextAndTests) {
  EXPECT_EQ(ToString(State::kOn), "on");
  EXPECT_EQ(ToString(State::kOff), "off");
  EXPECT_EQ(ToString(State::kUnset), "undefined");
  // A number outside the enumerators still has a text, the same as unset.
  EXPECT_EQ(ToString(static_cast<State>(7)), "undefined");
  // Unset is neither on nor off.
  EXPECT_FALSE(IsOn(State::kUnset));
  EXPECT_FALSE(IsOff(State::kUnset));
  EXPECT_TRUE(IsOn(State::kOn) && IsOff(State::kOff));
}

// The record the quotation board passes: only the rows' alignment is set.
TEST(MergeConfigTest, RowAlignmentOnlyRecordOverDefaults) {
  Config src;
  src.Row.Alignment.Global = "left";
  const Config got = mergeConfig(defaultConfig(), src);

  EXPECT_EQ(got.Behavior.TrimSpace, State::kUnset);
  EXPECT_EQ(got.Behavior.TrimTab, State::kUnset);
  EXPECT_EQ(got.Behavior.AutoHide, State::kUnset);
  EXPECT_EQ(got.Behavior.Structs.AutoHeader, State::kUnset);
  // The record leaves TrimLine unset, so this value and the tags below come from the defaults.
  EXPECT_EQ(got.Behavior.TrimLine, State::kOn);
  EXPECT_EQ(got.Behavior.Structs.Tags, (std::vector<std::string>{"json", "db"}));
  EXPECT_EQ(got.MaxWidth, 0);
  EXPECT_FALSE(got.Debug);
  EXPECT_FALSE(got.Stream.Enable);

  // The record's AutoWrap is kWrapNone in all three sections, yet the defaults' modes survive:
  // none counts as not given, so a merge cannot turn wrapping off.
  const struct {
    const CellConfig& section;
    Wrap wrap;
    const char* align;
  } sections[] = {{got.Header, kWrapTruncate, "center"},
                  {got.Row, kWrapNormal, "left"},
                  {got.Footer, kWrapNormal, "right"}};
  for (const auto& s : sections) {
    EXPECT_EQ(s.section.Formatting.AutoFormat, State::kUnset);
    EXPECT_EQ(s.section.Formatting.AutoWrap, s.wrap);
    EXPECT_EQ(s.section.Alignment.Global, s.align);
    EXPECT_EQ(s.section.Padding.Global, padding(" ", " ", true));
    EXPECT_TRUE(s.section.Padding.PerColumn.empty());
    EXPECT_EQ(s.section.ColMaxWidths, CellWidth{});
    EXPECT_EQ(s.section.Merging, CellMerging{});
  }
}

TEST(MergeConfigTest, TableWideFields) {
  Config dst = defaultConfig();
  dst.Widths.PerColumn = {{0, 4}};
  Config src;
  src.MaxWidth = 80;
  src.Debug = true;
  src.Behavior.TrimLine = State::kOff;  // taken when set; an unset one keeps dst's
  src.Behavior.Header.Hide = State::kOn;
  src.Behavior.Structs.Tags = {"yaml"};
  src.Widths.Global = 9;
  src.Widths.PerColumn = {{0, 0}, {1, 6}};  // a 0 entry is not copied
  src.Stream.StrictColumns = true;
  src.Stream.Widths.Global = 5;  // never taken

  Config got = mergeConfig(dst, src);
  EXPECT_EQ(got.MaxWidth, 80);
  EXPECT_TRUE(got.Debug);
  EXPECT_EQ(got.Behavior.TrimLine, State::kOff);
  EXPECT_EQ(got.Behavior.Header.Hide, State::kOn);
  // The tag list is replaced as a whole; "json" and "db" are not kept in front of "yaml".
  EXPECT_EQ(got.Behavior.Structs.Tags, std::vector<std::string>{"yaml"});
  EXPECT_EQ(got.Widths.Global, 9);
  // Widths combine by column: column 0 keeps its 4 against the source's 0, and column 1 is added
  // with 6.
  EXPECT_EQ(got.Widths.PerColumn, (Mapper<int>{{0, 4}, {1, 6}}));
  EXPECT_TRUE(got.Stream.StrictColumns);
  EXPECT_EQ(got.Stream.Widths.Global, 0);

  // Zero fields of src keep dst's value; Debug stays true once set on either side.
  dst.MaxWidth = 10;
  dst.Debug = true;
  got = mergeConfig(dst, Config{});
  // It follows that a merge can neither lift a limit back to 0 nor switch Debug off.
  EXPECT_EQ(got.MaxWidth, 10);
  EXPECT_TRUE(got.Debug);
}

TEST(MergeCellConfigTest, PaddingsAndPerColumnLists) {
  CellConfig dst = defaultConfig().Row;
  dst.Padding.PerColumn = {padding("a", "a"), padding("b", "b")};
  dst.Alignment.PerColumn = {"center"};
  dst.ColumnAligns = {"right", "left"};

  CellConfig src;
  src.Padding.Global = padding("", "", true);  // set by Overwrite alone
  src.Padding.PerColumn = {padding("x", ""), Padding{}, padding("", "z")};
  src.Alignment.PerColumn = {"", "right"};
  src.ColumnAligns = {"", "", "center"};

  const CellConfig got = mergeCellConfig(dst, src);
  // Empty on both sides, it still replaces the default single spaces, because Overwrite marks it
  // as set.
  EXPECT_EQ(got.Padding.Global, padding("", "", true));
  // Entries are taken whole, by index: column 0 becomes "x" and "", not "x" and "a"; the unset
  // entry 1 leaves "b" in place; entry 2 lengthens the list.
  EXPECT_EQ(got.Padding.PerColumn,
            (std::vector<Padding>{padding("x", ""), padding("b", "b"), padding("", "z")}));
  // An empty alignment keeps the destination's entry, and a longer source list extends the result.
  // ColumnAligns follows the same rule.
  EXPECT_EQ(got.Alignment.PerColumn, (std::vector<Align>{"center", "right"}));
  EXPECT_EQ(got.ColumnAligns, (std::vector<Align>{"right", "left", "center"}));

  // An unset middle entry over no list at all leaves an empty entry.
  EXPECT_EQ(mergeCellConfig(CellConfig{}, src).Padding.PerColumn[1], Padding{});
  // An unset source padding keeps dst's.
  EXPECT_EQ(mergeCellConfig(dst, CellConfig{}).Padding.Global, padding(" ", " ", true));
}

TEST(MergeCellConfigTest, ScalarsMergeModesMapsAndFunctions) {
  CellConfig dst = defaultConfig().Header;
  dst.Merging.ByColumnIndex = Mapper<bool>{{0, true}, {3, true}};
  dst.Merging.ByRowIndex = Mapper<bool>{{1, true}};
  dst.ColMaxWidths.PerColumn = {{2, 7}};
  // Each hook adds its own power of ten, so the sum shows which hooks ran and how often.
  int calls = 0;
  dst.Callbacks.PerColumn = {[&] { calls += 10; }};

  CellConfig src;
  src.Formatting.Alignment = "right";
  src.Formatting.AutoWrap = kWrapBreak;
  src.Formatting.MergeMode = kMergeHorizontal;
  src.ColMaxWidths.Global = 12;
  src.ColMaxWidths.PerColumn = {{1, 0}, {2, 3}};
  src.Merging.ByColumnIndex = Mapper<bool>{{1, true}};
  src.Merging.ByRowIndex = Mapper<bool>{{5, true}};
  src.Callbacks.Global = [&] { calls += 1; };
  // The null entry must leave the destination's hook for column 0 in place, while the second entry
  // extends the list.
  src.Callbacks.PerColumn = {nullptr, [&] { calls += 100; }};
  src.Filter.PerColumn = {[](std::string s) { return s + "!"; }};

  CellConfig got = mergeCellConfig(dst, src);
  EXPECT_EQ(got.Formatting.Alignment, "right");
  EXPECT_EQ(got.Formatting.AutoWrap, kWrapBreak);
  EXPECT_EQ(got.Formatting.AutoFormat, State::kUnset);  // copied even when unset
  // The source sets only Formatting.MergeMode, but the merge writes the winning mode to both
  // fields, so they agree.
  EXPECT_EQ(got.Formatting.MergeMode, kMergeHorizontal);
  EXPECT_EQ(got.Merging.Mode, kMergeHorizontal);
  EXPECT_EQ(got.ColMaxWidths.Global, 12);
  // The source's 0 for column 1 creates no entry, and its 3 replaces the 7 of column 2.
  EXPECT_EQ(got.ColMaxWidths.PerColumn, (Mapper<int>{{2, 3}}));
  EXPECT_EQ(got.Merging.ByColumnIndex, (Mapper<bool>{{1, true}}));  // replaced, not merged
  EXPECT_EQ(got.Merging.ByRowIndex, (Mapper<bool>{{1, true}}));     // never taken
  got.Callbacks.Global();
  // Stops the test before a missing entry is indexed below.
  ASSERT_EQ(got.Callbacks.PerColumn.size(), 2u);
  got.Callbacks.PerColumn[0]();
  got.Callbacks.PerColumn[1]();
  // 1 from the source's global hook, 10 from the destination's column 0 and 100 from the source's
  // column 1.
  EXPECT_EQ(calls, 111);
  EXPECT_EQ(got.Filter.PerColumn[0]("a"), "a!");

  // Merging.Mode wins over Formatting.MergeMode; an empty source column map still replaces.
  src.Merging.Mode = kMergeVertical;
  src.Merging.ByColumnIndex = Mapper<bool>{};
  got = mergeCellConfig(dst, src);
  EXPECT_EQ(got.Formatting.MergeMode, kMergeVertical);
  EXPECT_EQ(got.Merging.Mode, kMergeVertical);
  // An optional holding an empty map differs from one holding nothing, so this also fails if the
  // map was dropped.
  EXPECT_EQ(got.Merging.ByColumnIndex, Mapper<bool>{});
}

}  // namespace
}  // namespace quorvane::table
