/*
 * Checks DecodeLatestBody on whole reply texts, comparing either the filled body or the error
 * text. Small replies sit in tables: DecodeSucceeds expects a body, DecodeFails a part of a
 * message, and each row runs as a test of its own. Replies too large to write out are built in
 * code by the later tests, which also set a byte bound or a deadline. Many rows hold two problems
 * or two values at once, because which of them wins is part of what is checked.
 */
#include "quote/latest.h"

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvane::quote {
namespace {

using ::testing::HasSubstr;

// One bad byte grows to these three, so a decoded text can be longer than its source.
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A reply and the body it must decode to. Fields left out expect code 0, no message and no
// records. The name becomes part of the test's name, so it must be unique in its table and hold
// only letters, digits and underscores.
struct DecodeCase {
  std::string name;
  std::string body;
  int32_t code = 0;
  std::string message;
  std::vector<GetLatestData> data;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// dumping the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeSucceeds : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeSucceeds, FillsTheBody) {
  const DecodeCase& c = GetParam();
  Result<GetLatestBody> got = DecodeLatestBody(c.body);
  // A fatal check, because there is no body to read below if decoding failed.
  ASSERT_TRUE(got.ok()) << got.error().message();
  EXPECT_EQ(got->Code, c.code);
  EXPECT_EQ(got->Message, c.message);
  // Compares length, order and every field of each record, so a value that landed in a field
  // expected to be empty fails too.
  EXPECT_EQ(got->Data, c.data);
}

// KeysFoldNonAsciiLetters spells the key with U+017F (bytes C5 BF), which folds to s. Its literal
// is split before "age" because a hex escape takes in every hex digit that follows, and a is one.
// The length 18 in Escapes is 8 single bytes, 2 + 3 + 4 bytes of UTF-8 and the final NUL, which
// would be lost without an explicit length.
INSTANTIATE_TEST_SUITE_P(
    Bodies, DecodeSucceeds,
    ::testing::Values(
        DecodeCase{"EmptyBoard", R"({"code":0,"message":"x","data":[]})", 0, "x", {}},
        DecodeCase{"NullBody", "null", 0, "", {}},
        DecodeCase{"NullBodyInWhiteSpace", " \t\r\nnull\n ", 0, "", {}},
        DecodeCase{"NoDataKey", R"({"code":0})", 0, "", {}},
        DecodeCase{"DataNull", R"({"code":0,"data":null})", 0, "", {}},
        DecodeCase{
            "DataNullEmptiesEarlierBoard", R"({"data":[{"cashBuy":"1"}],"data":null})", 0, "", {}},
        DecodeCase{"FullRecordsInOrder",
                   R"({"code":0,"message":"success","data":[
                       {"currencyType":"1","currencyCHName":"美元","currencyENName":"USD",
                        "reference":"710.5","foreignBuy":"709.1","foreignSell":"712.0",
                        "cashBuy":"703.3","cashSell":"712.0","publishDate":"2025-11-04",
                        "publishTime":"09:30:00"},
                       {"currencyENName":"EUR"}]})",
                   0,
                   "success",
                   {{"1", "美元", "USD", "710.5", "709.1", "712.0", "703.3", "712.0", "2025-11-04",
                     "09:30:00"},
                    {.CurrencyENName = "EUR"}}},
        DecodeCase{"KeysIgnoreLetterCase",
                   R"({"CODE":7,"Message":"m","DATA":[{"CURRENCYENNAME":"USD","foreignbuy":"1"}]})",
                   7,
                   "m",
                   {{.CurrencyENName = "USD", .ForeignBuy = "1"}}},
        DecodeCase{"KeysFoldNonAsciiLetters",
                   "{\"me\xC5\xBF\xC5\xBF"
                   "age\":\"long s\"}",
                   0,
                   "long s",
                   {}},
        DecodeCase{"EscapedKey", R"({"\u0063ode":3})", 3, "", {}},
        DecodeCase{"UnknownKeysSkipped",
                   R"({"extra":{"a":[1,{"b":"]}\""}],"c":null},"code":0,
                       "data":[{"x":[[],{}],"cashBuy":"7","y":true}],"z":-1.5e3})",
                   0,
                   "",
                   {{.CashBuy = "7"}}},
        DecodeCase{"LaterDuplicateWins",
                   R"({"code":1,"code":0,"data":[{"cashBuy":"1"}],
                       "data":[{"cashBuy":"2","cashBuy":"3"}]})",
                   0,
                   "",
                   {{.CashBuy = "3"}}},
        DecodeCase{
            "NullKeepsValue", R"({"code":5,"code":null,"message":"m","message":null})", 5, "m", {}},
        DecodeCase{"CodeLimits", R"({"code":-2147483648})", -2147483648, "", {}},
        DecodeCase{"CodeMaximum", R"({"code":2147483647})", 2147483647, "", {}},
        DecodeCase{"CodeNegativeZero", R"({"code":-0})", 0, "", {}},
        DecodeCase{"Escapes",
                   R"({"message":"\"\\\/\b\f\n\r\t\u00e9\u4E2D\ud83d\ude00\u0000"})",
                   0,
                   std::string("\"\\/\b\f\n\r\t\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\0", 18),
                   {}},
        DecodeCase{"InvalidUtf8BytesEachReplaced",
                   // a stray byte, then a sequence cut short
                   "{\"message\":\"a\xFF"
                   "b\xE4\xB8\"}",
                   0,
                   "a" + kReplacement + "b" + kReplacement + kReplacement,
                   {}},
        // an overlong form, an encoded surrogate, a code point above U+10FFFF
        DecodeCase{"OverlongSurrogateAndTooLarge",
                   "{\"message\":\"\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\"}",
                   0,
                   [] {
                     std::string s;
                     // Nine, because each bad byte is replaced on its own: C0 AF gives 2, ED A0 80
                     // gives 3 and F4 90 80 80 gives 4.
                     for (int i = 0; i < 9; ++i) s += kReplacement;
                     return s;
                   }(),
                   {}},
        DecodeCase{"UnpairedSurrogates",
                   R"({"message":"\ud800x\udc00\ud800\u0041\ud800\ud83d\ude00\ud800"})",
                   0,
                   kReplacement + "x" + kReplacement + kReplacement + "A" + kReplacement +
                       "\xF0\x9F\x98\x80" + kReplacement,
                   {}}),
    [](const auto& info) { return info.param.name; });

// A reply that must be refused, with the words that tell its problem from others. Names follow the
// same rules as in DecodeCase.
struct FailCase {
  std::string name;
  std::string body;
  std::string error;  // a part of the expected error text
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class DecodeFails : public ::testing::TestWithParam<FailCase> {};

// Both tables below run through this test; their prefixes Syntax and Types keep the test names
// apart.
TEST_P(DecodeFails, ReportsTheFirstProblem) {
  const FailCase& c = GetParam();
  Result<GetLatestBody> got = DecodeLatestBody(c.body);
  ASSERT_FALSE(got.ok());
  EXPECT_THAT(got.error().message(), HasSubstr(c.error));
}

// Each row breaks JSON's grammar, and that error must come out even where a value also has the
// wrong type. In SyntaxErrorAfterMismatch "code" holds a string, yet the stray bracket after the
// object is reported, since Run() asks Finish() before it looks at a noted mismatch.
INSTANTIATE_TEST_SUITE_P(
    Syntax, DecodeFails,
    ::testing::Values(
        FailCase{"Empty", "", "json: unexpected end of input"},
        FailCase{"OnlySpace", " \n", "unexpected end of input"},
        FailCase{"ByteOrderMark", "\xEF\xBB\xBF{}",
                 "invalid character '\\xef' looking for beginning of value at offset 0"},
        FailCase{"TrailingText", R"({"code":0} x)", "invalid character 'x' after top-level value"},
        FailCase{"SecondValue", "{}{}", "after top-level value at offset 2"},
        FailCase{"TrailingComma", R"({"code":0,})", "looking for beginning of object key string"},
        FailCase{"MissingColon", R"({"code" 0})", "after object key"},
        FailCase{"MissingComma", "[1 2]", "after array element"},
        FailCase{"Unclosed", R"({"data":[{})", "unexpected end of input"},
        FailCase{"LeadingZero", R"({"code":01})", "after object key:value pair"},
        FailCase{"BareMinus", "-", "unexpected end of input"},
        FailCase{"EmptyFraction", "1.}", "after decimal point"},
        FailCase{"EmptyExponent", "1e+", "unexpected end of input"},
        FailCase{"BadLiteral", "nul", "unexpected end of input"},
        FailCase{"MisspeltLiteral", "trve", "in literal true"},
        FailCase{"SingleQuotes", "{'a':1}", "looking for beginning of object key string"},
        FailCase{"RawControlInString", "{\"message\":\"a\x01\"}", "in string literal"},
        FailCase{"UnknownEscape", R"({"message":"\q"})", "in string escape code"},
        FailCase{"ShortUnicodeEscape", R"({"message":"\u12"})", "hexadecimal character escape"},
        FailCase{"InvalidUtf8OutsideStrings", "{\"code\":0}\xFF", "'\\xff' after top-level value"},
        FailCase{"SyntaxErrorAfterMismatch", R"({"code":"x"} ])", "after top-level value"}),
    [](const auto& info) { return info.param.name; });

// Each row is well-formed JSON of the wrong shape. 2147483648 and -2147483649 lie one beyond the
// int32 limits accepted above. 1.0 and 1e2 fail although their values are whole, because the
// integer parse stops at '.' or 'e' and leaves text over. Null is refused as an element of "data",
// though "data" itself may be null.
INSTANTIATE_TEST_SUITE_P(
    Types, DecodeFails,
    ::testing::Values(
        FailCase{"TopLevelArray", "[]", "cannot decode array into the reply"},
        FailCase{"TopLevelString", R"("x")", "cannot decode string into the reply"},
        FailCase{"TopLevelNumber", "0", "cannot decode number into the reply"},
        FailCase{"TopLevelBool", "true", "cannot decode bool into the reply"},
        FailCase{
            "RateAsNumber",
            R"({"code":0,"data":[{"currencyENName":"USD","foreignBuy":712.5,"cashSell":"1"}]})",
            "json: cannot decode number into field data[0].foreignBuy of type string"},
        FailCase{"TextAsBool", R"({"message":false})", "bool into field message of type string"},
        FailCase{"TextAsObject", R"({"data":[{},{"cashBuy":{}}]})",
                 "object into field data[1].cashBuy"},
        FailCase{"CodeAsString", R"({"code":"0"})",
                 "cannot decode string into field code of type int32"},
        FailCase{"CodeAsBool", R"({"code":false})", "bool into field code"},
        FailCase{"CodeWithFraction", R"({"code":1.0})", "cannot decode number 1.0 into field code"},
        FailCase{"CodeWithExponent", R"({"code":1e2})", "number 1e2 into field code"},
        FailCase{"CodeAboveRange", R"({"code":2147483648})", "number 2147483648 into field code"},
        FailCase{"CodeBelowRange", R"({"code":-2147483649})", "number -2147483649 into field code"},
        FailCase{"CodeHuge", R"({"code":184467440737095516160})", "into field code of type int32"},
        FailCase{"DataAsObject", R"({"data":{}})", "object into field data of type array"},
        FailCase{"DataAsString", R"({"data":""})", "string into field data of type array"},
        FailCase{"ElementNotObject", R"({"data":[{},"x"]})",
                 "string into field data[1] of type object"},
        FailCase{"ElementNull", R"({"data":[null]})", "null into field data[0] of type object"},
        FailCase{"FirstMismatchWins", R"({"data":[{"cashBuy":1,"cashSell":true}],"code":"x"})",
                 "number into field data[0].cashBuy"}),
    [](const auto& info) { return info.param.name; });

// Deep nesting inside a skipped value is valid JSON; unclosed nesting is a plain syntax error.
TEST(DecodeLatestBody, NestingDepthDoesNotExhaustTheStack) {
  // A million levels, so a reader that called itself once per level would need as many stack
  // frames.
  const int depth = 1'000'000;
  const std::string nested = std::string(depth, '[') + std::string(depth, ']');
  // The nested value sits under an unknown key and is skipped; reading "code" after it shows that
  // the reader comes out at the right place.
  Result<GetLatestBody> ok = DecodeLatestBody(R"({"x":)" + nested + R"(,"code":4})");
  ASSERT_TRUE(ok.ok()) << ok.error().message();
  EXPECT_EQ(ok->Code, 4);

  // A top-level array is also the wrong kind of value, but the missing end is a syntax error and
  // must win.
  Result<GetLatestBody> open = DecodeLatestBody(std::string(depth, '['));
  ASSERT_FALSE(open.ok());
  EXPECT_EQ(open.error().message(), "json: unexpected end of input");
}

// A board of 1000 records is held; one more is refused whole, whatever the elements are.
TEST(DecodeLatestBody, RecordCountIsBounded) {
  // Builds a successful reply with the element repeated: 3 and "{}" give
  // {"code":0,"data":[{},{},{}]}.
  auto board = [](int records, std::string_view element) {
    std::string body = R"({"code":0,"data":[)";
    for (int i = 0; i < records; ++i) body.append(i ? "," : "").append(element);
    return body + "]}";
  };
  Result<GetLatestBody> full = DecodeLatestBody(board(1000, "{}"));
  ASSERT_TRUE(full.ok()) << full.error().message();
  EXPECT_EQ(full->Data.size(), 1000u);
  // With "7" the first 1000 elements are all mismatches and no record is stored. This shows that
  // the limit counts elements, not stored records, and is reported ahead of the mismatch.
  for (std::string_view element : {"{}", "7"}) {
    Result<GetLatestBody> over = DecodeLatestBody(board(1001, element));
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().message(), "reply holds more than 1000 quotations");
  }
}

// The shown texts of all records together are held up to the bound: exactly the bound is held,
// one byte more is refused by the caller's error; texts not shown are held whole; the reply's
// own failure code and any syntax error come first; a repeated "data" starts the count again.
TEST(DecodeLatestBody, ShownTextIsBounded) {
  // One set of bounds serves all cases, since each call builds a new decoder whose count of held
  // bytes starts at 0.
  DecodeBounds bounds;
  bounds.shown = {&GetLatestData::CashSell, &GetLatestData::PublishDate};
  bounds.shown_bytes = 8;
  // Puts the count it is given into the message so that a case can check it: with 1234 held and
  // 56789 read, 4 + 5 = 9.
  bounds.too_large = [](uint64_t at_least) {
    return Error(ErrorKind::kResourceExhausted, "at least " + std::to_string(at_least));
  };
  // A repeated "cashSell" gives back its earlier 4 bytes before the next 8 count, so 8 are held
  // and not 12. A repeated "data" clears the noted excess along with the count. Code 3 keeps the
  // excess from being reported, but a later 0 brings it back, because the code is looked at only
  // after the reply's end. In the last two cases a syntax error and a type mismatch come ahead of
  // the excess.
  const struct {
    std::string_view body;
    std::string_view error;  // empty: decoded
  } cases[] = {
      {R"({"data":[{"cashSell":"1234","publishDate":"5678"}]})", ""},
      {R"({"data":[{"cashSell":"1234"},{"publishDate":"56789"}]})", "at least 9"},
      // A byte that is no UTF-8 is held as the three bytes of U+FFFD.
      {"{\"data\":[{\"cashSell\":\"123456\x80\"}]}", "at least 9"},
      {R"({"data":[{"cashSell":"1234","cashSell":"12345678"}]})", ""},
      {R"({"data":[{"reference":"123456789","cashSell":"12345678"}]})", ""},
      {R"({"data":[{"cashSell":"123456789"}],"data":[{"cashSell":"12345678"}]})", ""},
      {R"({"data":[{"cashSell":"123456789"}],"code":3})", ""},
      {R"({"data":[{"cashSell":"123456789"}],"code":3,"code":0})", "at least 9"},
      {R"({"data":[{"cashSell":"123456789"}],"x":})", "json: invalid character '}' looking for beginning of value at offset 39"},
      {R"({"data":[{"cashSell":"123456789","cashBuy":1}]})", "json: cannot decode number into field data[0].cashBuy of type string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Result<GetLatestBody> got = DecodeLatestBody(c.body, bounds);
    if (c.error.empty()) {
      EXPECT_TRUE(got.ok()) << got.error().message();
    } else {
      // Ends the whole test, as there is no error to compare; the check above lets the later cases
      // run.
      ASSERT_FALSE(got.ok());
      EXPECT_EQ(got.error().message(), c.error);
    }
  }
}

// Once the deadline has passed, decoding stops with its error, wherever the reader is: inside a
// long string, a run of white space, or a long number; before that, the reply decodes.
TEST(DecodeLatestBody, StopsOnceTheDeadlineHasPassed) {
  // A start two seconds back with a limit of one second is over before decoding begins, so the
  // test need not wait for it.
  const Deadline passed(Deadline::Clock::now() - std::chrono::seconds(2), std::chrono::seconds(1),
                        "decoding");
  const std::string big(1 << 20, '8');
  // Each body is mostly one long run: a held string, white space before the value, a number under
  // an unknown key, and a skipped string of bytes that are not UTF-8.
  for (const std::string& body :
       {R"({"data":[{"cashSell":")" + big + R"("}]})", std::string(1 << 20, ' ') + "null",
        R"({"x":)" + big + "}", R"({"data":[{"x":")" + std::string(1 << 20, '\x80') + R"("}]})"}) {
    DecodeBounds bounds;
    // The bounds hold only a pointer, so the deadline must outlive the call.
    bounds.deadline = &passed;
    Result<GetLatestBody> got = DecodeLatestBody(body, bounds);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().kind(), ErrorKind::kDeadlineExceeded);
    EXPECT_TRUE(got.error().message().starts_with("timed out: decoding ran ")) << got.error().message();
    const Deadline ahead = Deadline::After(std::chrono::hours(1), "decoding");
    bounds.deadline = &ahead;
    // The same body decodes with an hour to spare, so the failure above came from the deadline and
    // not from the text.
    EXPECT_TRUE(DecodeLatestBody(body, bounds).ok());
  }
}

}  // namespace
}  // namespace quorvane::quote
