#include "table/width/wrap.h"

#include <cstdint>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "table/width/tab.h"

namespace quorvane::table::width {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

TEST(SplitWordsTest, RunsBetweenUnicodeWhiteSpace) {
  struct Case {
    std::string s;
    Lines want;
  };
  const Case cases[] = {
      {"", {}},
      {" \t\r\n\v\f", {}},
      {"one", {"one"}},
      {"  one  two\tthree\n", {"one", "two", "three"}},
      {"a\u00a0b\u3000c\u2028d\u0085e", {"a", "b", "c", "d", "e"}},
      {"币种\u200bUSD", {"币种\u200bUSD"}},     // zero width space is not white space
      {"\xff \xfe\xfd", {"\xff", "\xfe\xfd"}},  // invalid bytes stay in their words
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(SplitWords(c.s), c.want);
  }
}

TEST(WrapWordsTest, MinimumRaggednessNotGreedy) {
  // aaa / bb cc / ddddd leaves 3 and 1 columns free (9 + 1), greedy aaa bb / cc / ddddd 0
  // and 4 (16).
  EXPECT_THAT(WrapString("aaa bb cc ddddd", 6).lines, ElementsAre("aaa", "bb cc", "ddddd"));
  // x / y z / ww and x y / z / ww both cost 4 + 0: the earlier break wins.
  EXPECT_THAT(WrapString("x y z ww", 3).lines, ElementsAre("x", "y z", "ww"));
  // Widths are display columns: each title is 4, 10 and 4 wide.
  EXPECT_THAT(WrapString("币种 现汇买入价 现钞", 10).lines,
              ElementsAre("币种", "现汇买入价", "现钞"));
  EXPECT_THAT(WrapString("币种 现钞 现汇", 9).lines, ElementsAre("币种 现钞", "现汇"));
}

TEST(WrapWordsTest, DirectCalls) {
  using Words = std::vector<std::string>;
  EXPECT_TRUE(WrapWords({}, 1, 10, 100000).empty());
  EXPECT_THAT(WrapWords({"a", "b"}, 1, 10, 100000), ElementsAre(Words{"a", "b"}));
  // The gap counts: two words of 2 need 5 columns with a gap of 2.
  EXPECT_THAT(WrapWords({"aa", "bb"}, 2, 5, 100000), ElementsAre(Words{"aa"}, Words{"bb"}));
  EXPECT_THAT(WrapWords({"aa", "bb"}, 2, 6, 100000), ElementsAre(Words{"aa", "bb"}));
  // A last word wider than the limit goes on a line of its own without upsetting the rest.
  EXPECT_THAT(WrapWords({"a", "b", "ccccc"}, 1, 3, 100000),
              ElementsAre(Words{"a", "b"}, Words{"ccccc"}));
  // An overlong line (a b is 3 wide) costs its overshot squared plus the penalty.
  EXPECT_THAT(WrapWords({"a", "b", "c"}, 1, 2, 0), ElementsAre(Words{"a", "b"}, Words{"c"}));
  EXPECT_THAT(WrapWords({"a", "b", "c"}, 1, 2, 100000),
              ElementsAre(Words{"a"}, Words{"b"}, Words{"c"}));
}

// Every break the rule allows, tried in full: the line breaker may skip candidates only when
// they cannot win.
std::vector<std::vector<std::string>> WrapWordsByFullSearch(const std::vector<std::string>& words,
                                                            int spc, int lim, int pen) {
  const size_t n = words.size();
  auto span = [&](size_t i, size_t j) {  // width of words i..j-1 joined
    int64_t w = 0;
    for (size_t k = i; k < j; ++k) w += static_cast<int64_t>(words[k].size()) + (k > i ? spc : 0);
    return w;
  };
  std::vector<int64_t> cost(n, INT64_MAX);
  std::vector<size_t> brk(n, 0);
  for (size_t i = n; i-- > 0;) {
    if (span(i, n) <= lim) {
      cost[i] = 0;
      brk[i] = n;
      continue;
    }
    for (size_t j = i + 1; j < n; ++j) {
      int64_t d = lim - span(i, j);
      int64_t c = cost[j] == INT64_MAX ? INT64_MAX : d * d + cost[j] + (d < 0 ? pen : 0);
      if (c < cost[i]) {
        cost[i] = c;
        brk[i] = j;
      }
    }
    if (brk[i] == 0) brk[i] = i + 1, cost[i] = 0;
  }
  std::vector<std::vector<std::string>> lines;
  for (size_t i = 0; i < n; i = brk[i]) lines.emplace_back(&words[i], &words[0] + brk[i]);
  return lines;
}

TEST(WrapWordsTest, SameBreaksAsFullSearch) {
  std::vector<std::string> words;
  // Every sequence of up to five words of widths 1 to 4, at limits below and above the widest
  // word and with penalties small enough that an overlong line sometimes wins.
  for (int n = 1; n <= 5; ++n) {
    for (int code = 0; code < (1 << (2 * n)); ++code) {
      words.clear();
      for (int k = 0; k < n; ++k) words.emplace_back(1 + ((code >> (2 * k)) & 3), 'a');
      for (int lim = 2; lim <= 12; lim += 2) {
        for (int pen : {0, 5, 100000}) {
          ASSERT_EQ(WrapWords(words, 1, lim, pen), WrapWordsByFullSearch(words, 1, lim, pen))
              << "code " << code << " n " << n << " lim " << lim << " pen " << pen;
        }
      }
    }
  }
}

// A text wrapped at a limit: the lines and the limit that the wrapping settled on.
struct WrapCase {
  std::string s;
  int lim;
  Lines want;
  int want_lim;
};

TEST(WrapStringTest, CollapsesWhiteSpaceAndRaisesTheLimit) {
  const WrapCase cases[] = {
      {"", 5, {""}, 5},
      {" ", 5, {" "}, 5},
      {"  ", 5, {""}, 5},
      {" \t\n\u3000", 5, {""}, 5},
      {"  a \t\n b  ", 10, {"a b"}, 10},
      {"a verylongword b", 4, {"a", "verylongword", "b"}, 12},
      {"现汇买入价", 3, {"现汇买入价"}, 10},
      {"one two", 0, {"one", "two"}, 3},
      {"one two", -5, {"one", "two"}, 3},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.s << "\" at " << c.lim);
    Wrapped got = WrapString(c.s, c.lim);
    EXPECT_EQ(got.lines, c.want);
    EXPECT_EQ(got.limit, c.want_lim);
  }
}

TEST(WrapStringWithSpacesTest, KeepsLeadingAndTrailingSpace) {
  const int tab = TabWidth();
  const WrapCase cases[] = {
      {"", 4, {""}, 4},
      {"  aaa bb cc ddddd  ", 6, {"  aaa", "  bb cc", "  ddddd  "}, 6},
      {"\ta  \n b\t", 10, {"\ta b\t"}, 10},
      {" a verylongword ", 4, {" a", " verylongword "}, 12},
      // White space only: kept whole when it fits, and the limit becomes its width.
      {"   ", 5, {"   "}, 3},
      {"      ", 4, {"    "}, 4},
      {"   ", 0, {""}, 0},
      {"   ", -1, {""}, -1},
      {"\t\t", tab, {"\t"}, tab},
      // CR LF is one cluster: measured together it takes no column, so it fits after the
      // space; measured apart, the lone CR would count one and be cut.
      {" \r\n ", 1, {" \r\n"}, 1},
      {"\u3000\u3000", 3, {"\u3000"}, 3},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.s << "\" at " << c.lim);
    Wrapped got = WrapStringWithSpaces(c.s, c.lim);
    EXPECT_EQ(got.lines, c.want);
    EXPECT_EQ(got.limit, c.want_lim);
  }
}

}  // namespace
}  // namespace quorvane::table::width
