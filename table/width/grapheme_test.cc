/*
 * Checks cluster segmentation on its own, then its effect on Width, Truncate and BreakClusters.
 * The mode is shared state, so a test that turns it on also ends it: scoped objects close with
 * their block, and the process-wide switch is set back to off. Checks that expect per-code-point
 * results rely on that.
 */
#include "table/width/grapheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8.h"
#include "table/width/clusters.h"
#include "table/width/truncate.h"
#include "table/width/width.h"

namespace quorvane::table::width {
namespace {

// The sizes list the clusters in order and must add up to the number of runes: {2, 1} puts the
// first two code points in one cluster and the third alone.
struct SegmentationCase {
  std::vector<char32_t> runes;
  std::vector<size_t> sizes;  // in code points
};

const SegmentationCase kCases[] = {
#include "table/width/grapheme_cases.inc"
};

std::string Utf8(const std::vector<char32_t>& runes) {
  std::string s;
  for (char32_t r : runes) AppendUtf8(s, r);
  return s;
}

// Every case of Unicode's own segmentation test.
TEST(GraphemeTest, SegmentsAsUnicodesTestSays) {
  for (const SegmentationCase& c : kCases) {
    std::string text;
    std::vector<size_t> want;  // cluster sizes in bytes
    size_t at = 0;
    for (size_t n : c.sizes) {
      size_t bytes = 0;
      for (size_t k = 0; k < n; ++k) {
        // Encoded alone to learn its byte length, as GraphemeClusterSize counts bytes: e with
        // U+0301 is 1 + 2 = 3.
        std::string one;
        AppendUtf8(one, c.runes[at + k]);
        bytes += one.size();
      }
      want.push_back(bytes);
      at += n;
    }
    text = Utf8(c.runes);
    std::vector<size_t> got;
    for (size_t pos = 0; pos < text.size();) {
      const size_t n = GraphemeClusterSize(text, pos);
      // ASSERT, because a size of 0 would leave pos in place and the loop would never end.
      ASSERT_GT(n, 0u);
      got.push_back(n);
      pos += n;
    }
    EXPECT_EQ(got, want) << ::testing::PrintToString(c.runes);
  }
}

TEST(GraphemeTest, MeasuresSequencesAsTerminalsDrawThem) {
  struct Case {
    const char* name;
    std::string text;
    int perCodePoint;
    int graphemes;
  };
  const std::vector<Case> cases = {
      {"flag", "\U0001F1E8\U0001F1F3", 4, 2},
      {"ZWJ family", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 6, 2},
      {"heart with emoji presentation", "\u2764\uFE0F", 1, 2},
      {"heart with text presentation", "\u2764\uFE0E", 1, 1},
      {"wide emoji with text presentation", "\u231A\uFE0E", 2, 1},
      {"keycap", "1\uFE0F\u20E3", 1, 2},
      {"skin tone", "\U0001F44D\U0001F3FD", 4, 2},
      {"letter and mark", "e\u0301", 1, 1},
      {"Hangul jamo", "\u1100\u1161\u11A8", 4, 2},
      {"Han and ASCII", "汉字ab", 6, 6},
      {"colour around a flag", "\x1b[31m\U0001F1E8\U0001F1F3\x1b[0m", 4, 2},
  };
  for (const Case& c : cases) {
    // Both rules measure the same text, the scope opening only for the second: the family is three
    // people of 2 columns, 6, then one cluster, 2.
    EXPECT_EQ(Width(c.text), c.perCodePoint) << c.name;
    const ScopedGraphemeMode on(true);
    EXPECT_EQ(Width(c.text), c.graphemes) << c.name;
  }
  EXPECT_FALSE(GraphemeModeActive());
}

TEST(GraphemeTest, CutsOnlyBetweenClusters) {
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string text = "a" + family + "b";
  {
    const ScopedGraphemeMode on(true);
    // The letter and the family need 1 + 2 = 3 columns, so at 2 the whole family goes rather than
    // part of it.
    EXPECT_EQ(Truncate(text, 2), "a");
    EXPECT_EQ(Truncate(text, 3), "a" + family);
    EXPECT_EQ(BreakClusters(text, 2), (std::vector<std::string>{"a", family, "b"}));
  }
  // The per-code-point rule keeps the sequence's marks with their characters only.
  EXPECT_EQ(BreakClusters("e\u0301e\u0301", 1), (std::vector<std::string>{"e\u0301", "e\u0301"}));
}

TEST(GraphemeTest, ProcessWideSwitch) {
  EXPECT_FALSE(GraphemeMode());
  SetGraphemeMode(true);
  EXPECT_TRUE(GraphemeModeActive());
  EXPECT_EQ(Width("\U0001F1E8\U0001F1F3"), 2);
  SetGraphemeMode(false);
  EXPECT_EQ(Width("\U0001F1E8\U0001F1F3"), 4);
}

}  // namespace
}  // namespace quorvane::table::width
