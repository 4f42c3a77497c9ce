#include "table/title.h"

#include <gtest/gtest.h>

#include "table/internal/breaking.h"

namespace quorvane::table {
namespace {

using internal::BreakLine;
using internal::BreakPoint;

TEST(AutoFormatTitleTest, Cases) {
  const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"currencyName", "CURRENCY NAME"},
      {"PDFLoader", "PDF LOADER"},
      {"ID2Name", "ID 2 NAME"},
      {"foo_bar", "FOO BAR"},
      {"foo__bar", "FOO    BAR"},
      {"a-b", "A - B"},
      {"1.5", "1 . 5"},
      {"  two  words  ", "TWO WORDS"},
      {"a\nb", "A B"},
      {"_", ""},
      {"__", " "},
      {"币种", "币种"},
      {"file.name", "FILE . NAME"},  // the dot is a word of its own before Title sees it
      {"\xff"
       "ab",
       "\xef\xbf\xbd"
       "AB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AutoFormatTitle(c.in), c.want) << c.in;
  }
}

// Colours and links are copied through whole; only the text between them is formatted.
TEST(AutoFormatTitleTest, EscapeSequencesStayWhole) {
  const std::string red = "\x1b[31m", bold = "\x1b[1m", reset = "\x1b[0m";
  const std::string link = "\x1b]8;;http://e.x/a_b\x1b\\", end = "\x1b]8;;\x1b\\";
  const struct {
    std::string in;
    std::string want;
  } cases[] = {
      {red + "price" + reset, red + "PRICE" + reset},
      {red + "currencyName" + reset, red + "CURRENCY NAME" + reset},
      {link + "rate_date" + end, link + "RATE DATE" + end},
      {"unit " + bold + "price" + reset, "UNIT " + bold + "PRICE" + reset},
      {bold + "unit" + reset + " price", bold + "UNIT" + reset + " PRICE"},
      {bold + "unit " + reset + "  " + red + "price" + reset, bold + "UNIT " + reset + red + "PRICE" + reset},
      {"  " + red + " price " + reset + "  ", red + "PRICE" + reset},
      {red + "ab" + reset + "cd", red + "AB" + reset + "CD"},
      {red + reset, red + reset},
      {"\x1b(0x", "\x1b( 0 X"},  // not a colour or a link: formatted as text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AutoFormatTitle(c.in), c.want) << c.in;
  }
}

TEST(AutoFormatTitleTest, UppercaseIsSimpleOneForOne) {
  // ß has no simple uppercase mapping and stays; é maps to É.
  EXPECT_EQ(Title("straße é"), "STRAßE É");
  EXPECT_EQ(Title("file.name"), "FILE NAME");
  EXPECT_EQ(Title("v1.5 x. y"), "V1.5 X  Y");
}

TEST(SplitCamelCaseTest, InvalidUtf8IsOneWord) {
  EXPECT_EQ(SplitCamelCase("ab\xff"
                           "Cd"),
            std::vector<std::string>{"ab\xff"
                                     "Cd"});
}

TEST(BreakLineTest, Cases) {
  EXPECT_EQ(BreakLine("abcdef", 3), (std::vector<std::string>{"ab↩", "cd↩", "ef"}));
  EXPECT_EQ(BreakLine("abc", 3), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(BreakLine("", 3), (std::vector<std::string>{}));
  // No room beside the mark: one character per piece.
  EXPECT_EQ(BreakLine("abc", 1), (std::vector<std::string>{"a↩", "b↩", "c"}));
  // A wide character that does not fit still makes progress.
  EXPECT_EQ(BreakLine("币种x", 2), (std::vector<std::string>{"币↩", "种↩", "x"}));
}

TEST(BreakPointTest, Cases) {
  EXPECT_EQ(BreakPoint("abc", 0), 0);
  EXPECT_EQ(BreakPoint("", 5), 0);
  EXPECT_EQ(BreakPoint("abc", 5), 3);
  EXPECT_EQ(BreakPoint("a币", 2), 1);
  EXPECT_EQ(BreakPoint("币", 1), 1);
}

}  // namespace
}  // namespace quorvane::table
