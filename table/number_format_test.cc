// Number formats: the text of numbers appended as numbers, column by column.
#include "table/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "table/table.h"
#include "table/testing/blueprints.h"

namespace quorvane::table {
namespace {

// Checks the text numbers get under a number format, first value by value and then in a rendered
// table. One shared list pairs a conversion, a format and the expected text. It is run once as is
// and once under locales that write a decimal comma, and both runs must give the same text. The
// last test sends numbers and strings through a table's columns to show which cells a column's
// format reaches.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The three fields are the precision, the thousands separator and the text for a missing value.
// Leaving the last unset differs from setting it to "": a NaN then reads "NaN" instead of nothing.
NumberFormat Precision(int p) { return {p, "", std::nullopt}; }
NumberFormat Thousands(std::string sep, int p = kShortestPrecision) { return {p, std::move(sep), std::nullopt}; }
NumberFormat Missing(std::string text) { return {kShortestPrecision, "", std::move(text)}; }

// The conversion is held as a function, so values of different types fit in one list.
struct Case {
  const char* name;
  std::function<std::string(const NumberFormat&)> value;  // the value converted under the format
  NumberFormat format;
  std::string want;
};

// Keeps a copy of the value in its own type, because the type decides the text: 0.1F reads "0.1"
// as a float, while the same value widened to double would need many more digits.
template <typename T>
std::function<std::string(const NumberFormat&)> Of(T v) {
  return [v](const NumberFormat& f) { return convertToString(v, f); };
}

// Built once, on the first call, and shared by the tests. Only the values are stored; each
// conversion runs when a test calls it, so it sees the locale in force at that moment. The
// rounding cases depend on the exact binary value: 0.125 is a true tie at two digits and goes to
// the even 0.12, while 1.005 is stored slightly below itself, so -1.005 gives -1.00.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The defaults: today's text.
      {"shortest", Of(0.1), {}, "0.1"},
      {"shortest sum", Of(0.1 + 0.2), {}, "0.30000000000000004"},
      {"huge, no exponent", Of(1e21), {}, "1000000000000000000000"},
      {"tiny, no exponent", Of(1e-7), {}, "0.0000001"},
      {"negative", Of(-2.5), {}, "-2.5"},
      {"zero", Of(0.0), {}, "0"},
      {"negative zero", Of(-0.0), {}, "-0"},
      {"NaN", Of(kNaN), {}, "NaN"},
      {"infinity", Of(kInf), {}, "+Inf"},
      {"negative infinity", Of(-kInf), {}, "-Inf"},
      {"empty optional", Of(std::optional<double>()), {}, ""},
      {"optional", Of(std::optional<int>(7)), {}, "7"},
      {"int", Of(-42), {}, "-42"},
      {"int64 min", Of(std::numeric_limits<int64_t>::min()), {}, "-9223372036854775808"},
      {"uint64 max", Of(std::numeric_limits<uint64_t>::max()), {}, "18446744073709551615"},
      {"float", Of(0.1F), {}, "0.1"},
      {"text stays text", Of(std::string("1234.5")), Thousands(","), "1234.5"},
      {"bool stays bool", Of(true), Precision(2), "true"},
      // A fixed precision: rounded to nearest, ties to even on the exact binary value.
      {"precision 2", Of(3.14159), Precision(2), "3.14"},
      {"precision pads", Of(2.5), Precision(2), "2.50"},
      {"precision of a tie", Of(0.125), Precision(2), "0.12"},
      {"precision rounds up", Of(0.995), Precision(1), "1.0"},
      {"precision 0", Of(2.5), Precision(0), "2"},
      {"precision of negative", Of(-1.005), Precision(2), "-1.00"},
      {"precision of zero", Of(0.0), Precision(3), "0.000"},
      {"precision of negative zero", Of(-0.0), Precision(1), "-0.0"},
      {"precision of tiny", Of(1e-300), Precision(3), "0.000"},
      {"precision of huge", Of(1e22), Precision(2), "10000000000000000000000.00"},
      {"precision of float", Of(0.1F), Precision(3), "0.100"},
      {"precision of long double", Of(0.5L), Precision(2), "0.50"},
      {"precision leaves NaN", Of(kNaN), Precision(2), "NaN"},
      {"precision leaves infinity", Of(-kInf), Precision(2), "-Inf"},
      {"precision leaves integers exact", Of(12), Precision(2), "12"},
      {"precision past the bound is bounded", Of(0.5), Precision(kMaxPrecision + 50),
       "0.5" + std::string(kMaxPrecision - 1, '0')},
      // Thousands separators.
      {"grouped", Of(1234567), Thousands(","), "1,234,567"},
      {"three digits", Of(999), Thousands(","), "999"},
      {"four digits", Of(1000), Thousands(","), "1,000"},
      {"negative grouped", Of(-1234567.891), Thousands(","), "-1,234,567.891"},
      {"negative three digits", Of(-100), Thousands(","), "-100"},
      {"zero grouped", Of(0), Thousands(","), "0"},
      {"grouped with precision", Of(1234.5678), Thousands(",", 2), "1,234.57"},
      {"grouped huge", Of(1e21), Thousands("'"), "1'000'000'000'000'000'000'000"},
      {"grouped uint64", Of(std::numeric_limits<uint64_t>::max()), Thousands("_"),
       "18_446_744_073_709_551_615"},
      {"wide separator", Of(1234.5), Thousands("\u202f"), "1\u202f234.5"},
      {"infinity not grouped", Of(kInf), Thousands(","), "+Inf"},
      // A text for what is missing.
      {"missing optional", Of(std::optional<double>()), Missing("n/a"), "n/a"},
      {"missing NaN", Of(kNaN), Missing("n/a"), "n/a"},
      {"missing NaN in an optional", Of(std::optional<double>(kNaN)), Missing("—"), "—"},
      {"present value", Of(std::optional<double>(1.5)), Missing("n/a"), "1.5"},
      {"infinity is no missing value", Of(kInf), Missing("n/a"), "+Inf"},
      {"missing empty text", Of(kNaN), Missing(""), ""},
  };
  return cases;
}

TEST(NumberFormatTest, TableOfCases) {
  // The case's name is printed on a failure, and the loop goes on to the remaining cases.
  for (const Case& c : Cases()) EXPECT_EQ(c.value(c.format), c.want) << c.name;
}

// A locale whose numbers read "1.234,5".
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3, not the digit: groups of three, repeated to the left.
  std::string do_grouping() const override { return "\3"; }
};

// The point stays "." and no group appears whatever the locale says: the C++ global locale
// (which every new stream takes), and LC_NUMERIC where a locale with a decimal comma is
// installed.
TEST(NumberFormatTest, NeverFollowsTheLocale) {
  // The locale owns the new facet and deletes it with its last copy. The call returns the previous
  // global locale, kept for the end of the test.
  const std::locale savedGlobal =
      std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  // Copied into a string, since a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
  std::string numeric = "C";
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU.UTF-8"}) {
    // A locale that is not installed gives a null pointer and changes nothing, so the next name is
    // tried. With none installed, the cases run under the C++ global locale alone and the message
    // says "C".
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      numeric = name;
      break;
    }
  }
  // EXPECT rather than ASSERT: a failure must not leave the test before both locales are put back,
  // or later tests would run under them.
  for (const Case& c : Cases()) {
    EXPECT_EQ(c.value(c.format), c.want) << c.name << " (LC_NUMERIC " << numeric << ")";
  }
  std::setlocale(LC_NUMERIC, savedNumeric.c_str());
  std::locale::global(savedGlobal);
}

// Each column's format applies to the values appended as numbers in it, in every way a row
// can be given; text cells and the other columns keep their text.
TEST(NumberFormatTest, AppliesByColumnToAppendedNumbers) {
  Config cfg;
  cfg.Row.Numbers.Global = Missing("-");
  // The first column's entry is empty, yet its missing values read "-" from the global format. The
  // fourth column has no entry.
  cfg.Row.Numbers.PerColumn = {{}, Precision(2), Thousands(",")};
  auto out = std::make_shared<render::BufferWriter>();
  auto t = NewTable(out, WithRenderer(testing::AsciiBlueprint()), WithConfig(cfg));
  // The same digits are given as a number and as a string: only the number is grouped.
  ASSERT_TRUE(t->Append(std::optional<double>(), 3.14159, 1234567, "1234567").ok());
  ASSERT_TRUE(t->Append(std::vector<double>{kNaN, 2.0, 1e6}).ok());
  // Strings that look like numbers: "1000" stays without a separator in the grouped column, and
  // "0.5" is unchanged.
  ASSERT_TRUE(t->Append(std::vector<std::string>{"0.5", "2.25", "1000"}).ok());
  // A row of one value; its other three cells are drawn blank.
  ASSERT_TRUE(t->Append(0.5).ok());
  ASSERT_TRUE(t->Render().ok());
  EXPECT_EQ(out->str(),
            "+-----+------+-----------+---------+\n"
            "| -   | 3.14 | 1,234,567 | 1234567 |\n"
            "| -   | 2.00 | 1,000,000 |         |\n"
            "| 0.5 | 2.25 | 1000      |         |\n"
            "| 0.5 |      |           |         |\n"
            "+-----+------+-----------+---------+\n");
}

}  // namespace
}  // namespace quorvane::table
