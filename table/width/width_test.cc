#include "table/width/width.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/utf8.h"
#include "table/width/east_asian.h"
#include "table/width/grapheme.h"
#include "table/width/internal/measure_width.h"
#include "table/width/internal/width_cache.h"
#include "table/width/tab.h"

namespace quorvane::table::width {
namespace {

using namespace internal;

std::string Utf8(char32_t r) {
  std::string s;
  AppendUtf8(s, r);
  return s;
}

struct CodePointCase {
  char32_t rune;
  int narrow;       // East Asian mode off
  int eastAsian;    // East Asian mode on
  int narrowBoxes;  // East Asian mode on, box drawing kept narrow
};

TEST(CodePointWidthTest, ClassesInEveryMode) {
  const CodePointCase cases[] = {
      {U'a', 1, 1, 1},
      {0x00, 0, 0, 0},
      {0x1B, 0, 0, 0},
      {0x7F, 0, 0, 0},
      {0x85, 0, 0, 0},  // C1 control
      {0x00A5, 1, 1, 1},
      {0x00B1, 1, 2, 2},
      {0x00E9, 1, 2, 2},
      {0x2026, 1, 2, 2},
      {0x20AC, 1, 2, 2},
      {0x00AD, 0, 0, 0},  // soft hyphen, Cf
      {0x0301, 0, 0, 0},
      {0x0897, 1, 1, 1},   // a mark only since 16.0: categories are those
                           // of 15.0
      {0x1171E, 0, 0, 0},  // a mark in 15.0
      {0x1160, 1, 1, 1},   // Hangul medial vowel
      {0x1100, 2, 2, 2},   // Hangul leading consonant
      {0x200B, 0, 0, 0},
      {0x200D, 0, 0, 0},
      {0x2028, 0, 0, 0},
      {0x2060, 0, 0, 0},
      {0x2500, 1, 2, 1},
      {0x254C, 1, 1, 1},
      {0x2550, 1, 2, 1},
      {0x2574, 1, 1, 1},
      {0x2764, 1, 1, 1},
      {0x3000, 2, 2, 2},
      {0x3099, 0, 0, 0},  // voiced sound mark: zero beats
                          // its wide East Asian width
      {0x302A, 0, 0, 0},
      {0x5E01, 2, 2, 2},
      {0x9FFF, 2, 2, 2},
      {0xE000, 1, 2, 2},
      {0xFE0F, 0, 0, 0},
      {0xFEFF, 0, 0, 0},
      {0xFF21, 2, 2, 2},
      {0xFF61, 1, 1, 1},  // halfwidth
      {0xFFE5, 2, 2, 2},
      {0xFFFD, 1, 1, 1},
      {0xFFFE, 0, 0, 0},
      {0x16FE4, 0, 0, 0},
      {0x1F1E6, 2, 2, 2},
      {0x1F3FB, 2, 2, 2},  // skin tone modifier
      {0x1F600, 2, 2, 2},
      {0x20000, 2, 2, 2},
      {0x2FFFD, 2, 2, 2},  // unassigned in plane 2
      {0x3FFFD, 2, 2, 2},
      {0x4E000, 1, 1, 1},  // unassigned elsewhere
      {0xE0001, 0, 0, 0},
      {0xE0100, 0, 0, 0},
      {0xF0000, 1, 2, 2},
      {0x10FFFD, 1, 2, 2},
      {0xD800, 0, 0, 0},
      {0x110000, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c.rune));
    EXPECT_EQ(codePointWidth(c.rune, false, false), c.narrow);
    EXPECT_EQ(codePointWidth(c.rune, true, false), c.eastAsian);
    EXPECT_EQ(codePointWidth(c.rune, true, true), c.narrowBoxes);
    // The string path classifies through its own loop; it must agree.
    if (c.rune >= 0x80 && c.rune <= kMaxRune && (c.rune < 0xD800 || c.rune > 0xDFFF)) {
      EXPECT_EQ(measureWidth(Utf8(c.rune), false, false), c.narrow);
      EXPECT_EQ(measureWidth(Utf8(c.rune), true, false), c.eastAsian);
      EXPECT_EQ(measureWidth(Utf8(c.rune), true, true), c.narrowBoxes);
    }
  }
}

TEST(CodePointWidthTest, TabCountsTheTabWidth) {
  EXPECT_EQ(codePointWidth(U'\t', false, false), TabWidth());
  EXPECT_EQ(codePointWidth(U'\t', true, true), TabWidth());
}

struct WidthCase {
  std::string text;
  int narrow;
  int eastAsian;
};

TEST(MeasureWidthTest, Strings) {
  const WidthCase cases[] = {
      {"", 0, 0},
      {"币种", 4, 4},
      {"现汇买入价", 10, 10},
      {"2024-05-01 09:30:00", 19, 19},
      {"a\n", 1, 1},
      {"\x1b"
       "a",
       1, 1},                                      // an unknown escape: ESC counts 0, the letter 1
      {"\xFF\xFE", 2, 2},                          // one column per invalid byte
      {"\xE5\xB8", 2, 2},                          // truncated character
      {"e\xCC\x81", 1, 1},                         // e + U+0301
      {"\xE2\x9D\xA4\xEF\xB8\x8F", 1, 1},          // U+2764 U+FE0F: the selector does not widen
      {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", 4, 4},  // flag: two regional indicators
      {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 4, 4},  // thumbs up with a skin tone
      {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", 4, 4},  // two people joined by ZWJ
      {"\xC2\xB1 1", 3, 4},
      {"\x1b[31m币种\x1b[0m", 4, 4},
      {"\x1b]8;;https://example.com\x1b\\link\x1b]8;;\x1b\\", 4, 4},
      {"\x1b]8;;https://example.com\alink\x1b]8;;\a", 4, 4},
      {"\x1b[1mPr\xC3\xA9s \xCE\xA9\xD0\x96\x1b[0m", 7, 10},  // Latin, Greek, Cyrillic in colour
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(measureWidth(c.text, false, false), c.narrow);
    EXPECT_EQ(measureWidth(c.text, true, false), c.eastAsian);
  }
}

// The measuring loop decodes inline; it must agree with DecodeRune and codePointWidth on
// every code point and on ill-formed input.
int ReferenceWidth(std::string_view s, bool eastAsian) {
  int width = 0;
  for (size_t pos = 0; pos < s.size();) {
    const DecodedRune d = DecodeRune(s, pos);
    width += codePointWidth(d.rune, eastAsian, false);
    pos += static_cast<size_t>(d.size);
  }
  return width;
}

TEST(MeasureWidthTest, AgreesWithCodePointWidthOnEveryCodePoint) {
  for (char32_t r = 0x80; r <= kMaxRune; ++r) {
    if (r == 0xD800) r = 0xE000;
    // Last in the text, and in a run of its own length followed by ASCII: the loop takes
    // runs on a path of their own, and long enough runs a word of eight bytes at a time.
    const std::string last = "x" + Utf8(r);
    const std::string run = last + Utf8(r) + Utf8(r) + Utf8(r) + Utf8(r) + " ";
    for (const bool eastAsian : {false, true}) {
      const int w = codePointWidth(r, eastAsian, false);
      ASSERT_EQ(measureWidth(last, eastAsian, false), 1 + w)
          << std::hex << static_cast<uint32_t>(r);
      ASSERT_EQ(measureWidth(run, eastAsian, false), 2 + 5 * w)
          << std::hex << static_cast<uint32_t>(r);
    }
  }
}

TEST(MeasureWidthTest, AgreesWithTheDecoderOnIllFormedInput) {
  const std::string cases[] = {
      "\xC0\xAF",
      "\xC1\xBF",
      "\xE0\x80\xAF",
      "\xE0\x9F\xBF",
      "\xED\xA0\x80",
      "\xED\xBF\xBF",
      "\xF0\x80\x80\x80",
      "\xF0\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\xF8\x88\x80\x80",
      "\x80\xBF",
      "\xE5\xB8",
      "\xE5\xB8"
      "a",
      "\xF0\x9F\x98",
      "\xF0\x9F\x98"
      "a",
      "\xC3",
      "\xE3\x80\xE3\x80\x80",
  };
  for (const auto& c : cases) {
    EXPECT_EQ(measureWidth(c, false, false), ReferenceWidth(c, false)) << testing::PrintToString(c);
  }
  // Random bytes drawn from the bytes that matter to the decoder.
  const unsigned char alphabet[] = {0x00, 0x09, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                    0xC0, 0xC2, 0xDF, 0xE0, 0xE5, 0xED, 0xEF, 0xF0, 0xF4, 0xF5};
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    for (int n = 1 + i % 9; n > 0; --n) {
      seed = seed * 1103515245 + 12345;
      s.push_back(static_cast<char>(alphabet[(seed >> 16) % sizeof alphabet]));
    }
    ASSERT_EQ(measureWidth(s, true, false), ReferenceWidth(s, true)) << testing::PrintToString(s);
  }
}

// `count` of `pieces` joined, each drawn by a small congruential generator that `seed` carries
// from one text to the next.
template <size_t N>
std::string RandomPieces(const char* const (&pieces)[N], int count, uint32_t& seed) {
  std::string s;
  for (; count > 0; --count) {
    seed = seed * 1103515245 + 12345;
    s += pieces[(seed >> 16) % N];
  }
  return s;
}

// The loop takes printable ASCII with two-byte letters, and pairs of ideographs, eight bytes
// at a time; the text's last bytes are read as its last word. Sequences cut by a word's end or
// the text's end, ill-formed ones and controls inside a word must count as the decoder has them.
TEST(MeasureWidthTest, AgreesWithTheDecoderAcrossWordEnds) {
  const std::string cases[] = {
      "abcdefg\xC3\xA9",                                   // a letter across a word's end
      "abcdef\xC3\xA9xy",                                  // a letter at a word's end
      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3",              // a lead cut by the text's end
      "abcdefg\xC3",                                       // the same, in the last word
      "ab\xC3xyzuvwq",                                     // a lead before an ASCII letter
      "abc\xA9xyzuvwq",                                    // a continuation byte alone
      "\xC3\xA9\xC3\xA9\xC3\xC3\xA9\xA9",                  // two leads, two continuations
      "abc\xC2\x85xyzuvwq",                                // a C1 control: its lead is left out
      "\xC0\xAFxyzuvwqr\xC1\xBF",                          // overlong forms
      "abcd\xCC\x81xyz\xCD\xAF",                           // combining marks among letters
      "\xCE\xA9\xD0\x96\xD1\xBF\xD2\x80xyz\xCB\xBF",       // the ends of the narrow blocks
      "abc\x7Fxyzuvwq\x1F",                                // DEL and a control inside words
      "abc\txyz\xC3\xA9\nuvw",                             // a tab, a line feed
      "\xC3\xA9x\xE4\xB8\xAD\xC3\xA9\xF0\x9F\x98\x80",     // two, three and four bytes
      "\xE4\xB8\xAD\xE6\x96\x87\xE9\xBE\xA5\xE4\xB8",      // ideographs, the last cut
      "\xE4\xB8\xAD\xE3\x80\x81\xE4\xB8\xAD\xE6\x96\x87",  // an ideograph, then punctuation
      "\xE4\xB8\xAD\xED\xA0\x80\xE4\xB8\xAD\xE6\x96\x87",  // a surrogate among ideographs
      "\xE3\xBF\xBF\xEA\x80\x80\xE4\xB8\xAD\xE9\xBF\xBF",  // around the wide block
      "\xE4\xB8\xAD\xE6\x96x\xE4\xB8\xAD\xE6\x96\x87",     // a cut ideograph in a pair
      "2024\xE5\xB9\xB4\x30\x35\xE6\x9C\x88\x30\x31\xE6\x97\xA5",  // digits among ideographs
  };

  for (const auto& c : cases) {
    for (const bool eastAsian : {false, true}) {
      EXPECT_EQ(measureWidth(c, eastAsian, false), ReferenceWidth(c, eastAsian))
          << testing::PrintToString(c) << " eastAsian " << eastAsian;
    }
  }
  // Random texts of pieces that matter to the word paths, at every offset against a word.
  const char* const pieces[] = {"a",
                                " ",
                                "~",
                                "\x7F",
                                "\t",
                                "\xC3\xA9",
                                "\xCE\xA9",
                                "\xD1\xBF",
                                "\xC2\x85",
                                "\xCC\x81",
                                "\xC3",
                                "\xA9",
                                "\xE4\xB8\xAD",
                                "\xE9\xBF\xBF",
                                "\xE3\x80\x81",
                                "\xE4\xB8",
                                "\xED\xA0\x80",
                                "\xF0\x9F\x98\x80"};
  uint32_t seed = 2024;
  for (int i = 0; i < 20000; ++i) {
    const std::string s = RandomPieces(pieces, 1 + i % 14, seed);
    for (const bool eastAsian : {false, true}) {
      ASSERT_EQ(measureWidth(s, eastAsian, false), ReferenceWidth(s, eastAsian))
          << testing::PrintToString(s) << " eastAsian " << eastAsian;
    }
  }
}

// Text without a control byte is never wider than its bytes (a character of two columns takes
// at least two bytes, and a cluster at least one per column): fitting takes a text no longer
// than its room without measuring it. Code points alone, in both modes, per code point and per
// cluster; then random runs of joiners, selectors, flags, keycaps and ill-formed bytes.
TEST(MeasureWidthTest, NeverWiderThanItsBytes) {
  // Every code point of the planes in use; above them, a sample (private use, unassigned).
  for (char32_t r = 0x20; r <= 0x10FFFF; r += r < 0x40000 ? 1 : 0x101) {
    if (r >= 0x7F && r < 0xA0) continue;  // controls
    std::string s;
    AppendUtf8(s, r);
    for (const bool eastAsian : {false, true}) {
      ASSERT_LE(measureWidth(s, eastAsian, false), static_cast<int>(s.size()))
          << std::hex << static_cast<uint32_t>(r);
      ASSERT_LE(GraphemeWidth(s, eastAsian, false), static_cast<int>(s.size()))
          << std::hex << static_cast<uint32_t>(r);
    }
  }
  const char* const pieces[] = {"a",
                                "*",
                                "#",
                                "\xE2\x80\x8D",
                                "\xEF\xB8\x8F",
                                "\xEF\xB8\x8E",
                                "\xE2\x83\xA3",
                                "\xF0\x9F\x87\xA8",
                                "\xF0\x9F\x91\xA8",
                                "\xF0\x9F\x8F\xBB",
                                "\xE2\x9D\xA4",
                                "\xCC\x81",
                                "\xC2\xB1",
                                "\xE4\xB8\xAD",
                                "\xC3",
                                "\xA9",
                                "\xFF",
                                "\x1B[1m"};
  uint32_t seed = 7;
  for (int i = 0; i < 20000; ++i) {
    const std::string s = RandomPieces(pieces, 1 + i % 9, seed);
    for (const bool eastAsian : {false, true}) {
      ASSERT_LE(measureWidth(s, eastAsian, false), static_cast<int>(s.size()))
          << testing::PrintToString(s);
      ASSERT_LE(GraphemeWidth(s, eastAsian, false), static_cast<int>(s.size()))
          << testing::PrintToString(s);
    }
  }
}

TEST(MeasureWidthTest, TabsCountTheTabWidth) {
  EXPECT_EQ(measureWidth("a\tb", false, false), 2 + TabWidth());
  EXPECT_EQ(measureWidth("\t\t", false, false), 2 * TabWidth());
}

TEST(WidthTest, SingleBytesCountOne) {
  for (const char* s : {"\n", "\x1b", "a", " ", "\x7f"}) {
    EXPECT_EQ(Width(s), 1) << testing::PrintToString(std::string(s));
  }
  EXPECT_EQ(Width(std::string(1, '\0')), 1);
  EXPECT_EQ(Width("\xFF"), 1);
  EXPECT_EQ(Width("\t"), TabWidth());
  EXPECT_EQ(Width(""), 0);
}

TEST(WidthTest, UsesTheStartUpMode) {
  const bool eastAsian = widthSettings().eastAsian;
  EXPECT_EQ(eastAsian, EastAsianDetect());
  EXPECT_EQ(Width("\xC2\xB1\xC2\xB1"), eastAsian ? 4 : 2);
  EXPECT_EQ(Width("币种"), 4);
}

TEST(WidthTest, CachesRawStringsSeparately) {
  const std::string plain = "cache-check 币种";
  const std::string coloured = "\x1b[1m" + plain + "\x1b[0m";
  const int before = widthCache().Len();
  EXPECT_EQ(Width(plain), 16);
  EXPECT_EQ(Width(coloured), 16);
  EXPECT_EQ(Width(coloured), 16);  // a hit
  EXPECT_EQ(widthCache().Len(), std::min(before + 2, kWidthCacheSize));
}

bool IsCached(std::string_view s) {
  const bool eastAsian = widthSettings().eastAsian;
  return widthCache().Get(cacheKeyView{eastAsian, s, cacheKeyHashOf(eastAsian, s)}).has_value();
}

TEST(WidthTest, EvictsTheLeastRecentlyUsedAfterCapacity) {
  const std::string first = "evicted first 现汇";
  int filler = 0;
  auto measureNew = [&](int n) {
    for (int i = 0; i < n; ++i) Width("filler " + std::to_string(filler++));
  };
  ASSERT_EQ(Width(first), 18);
  measureNew(kWidthCacheSize - 1);
  EXPECT_TRUE(IsCached(first));  // exactly full: still there (and now most recent)
  EXPECT_EQ(widthCache().Len(), kWidthCacheSize);
  measureNew(kWidthCacheSize);
  EXPECT_FALSE(IsCached(first));
  EXPECT_EQ(Width(first), 18);
  EXPECT_TRUE(IsCached(first));
}

TEST(WidthTest, ThreadsShareTheCache) {
  std::vector<std::string> texts;
  std::vector<int> want;
  for (int i = 0; i < 500; ++i) {
    texts.push_back("线程 " + std::to_string(i));
    want.push_back(5 + static_cast<int>(std::to_string(i).size()));
  }
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (size_t i = t; i < texts.size(); i += 2) wrong += Width(texts[i]) != want[i];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quorvane::table::width
