/*
 * Runs GetLatest end to end against a fake rate service and checks the request sent, the records
 * returned and the kind and text of errors. The client is set up once for the whole suite; a test
 * then starts a service through Serve or ServeRaw, calls GetLatest and compares the result. The
 * services all take the one port that RateHost() names, so loops create theirs inside the body,
 * where it is destroyed before the next round starts another.
 */
#include "quote/exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/excerpt.h"
#include "quote/client.h"
#include "quote/settings.h"
#include "quote/testing/client_limits.h"
#include "quote/testing/fake_rate_service.h"

namespace quorvane::quote {
namespace {

using testing::FakeRateService;
using ::testing::HasSubstr;
using testing::RecordedRequest;
using Headers = std::vector<std::pair<std::string, std::string>>;

// The test build points RateHost() at a fixed loopback port; the service must listen there.
int RatePort() {
  // The text after the last colon is the port: "localhost:8443" would give 8443. A host without a
  // port would reach stoi whole and throw, unless it began with a number.
  const std::string_view host = RateHost();
  return std::stoi(std::string(host.substr(host.rfind(':') + 1)));
}

// Spelled out here and not taken from the client, so a changed path makes the send-failure test
// fail.
std::string Url() { return "https://" + std::string(RateHost()) + "/exchanges/ns/getLatest"; }

// The fake service, listening where RateHost() points.
std::unique_ptr<FakeRateService> Serve(const std::string& mode, std::vector<std::string> args = {},
                                       const std::string& cert = "good") {
  return std::make_unique<FakeRateService>(mode, std::move(args), cert, RatePort());
}

// The fake service answering every request with `status` and exactly `body`.
std::unique_ptr<FakeRateService> ServeRaw(const std::string& body, int status = 200) {
  // The counter separates the files of one process, and the process id those of test processes
  // running side by side.
  static int files = 0;
  const std::string path = ::testing::TempDir() + "exchange-body-" + std::to_string(getpid()) +
                           "-" + std::to_string(files++);
  // The temporary stream closes at the end of this statement, so the body is on disk before the
  // service is started with its path. Binary mode keeps line ends such as "\r\n" as given.
  std::ofstream(path, std::ios::binary) << body;
  return Serve("raw", {"--body-file", path, "--status", std::to_string(status)});
}

// The same record as kUsdJson, and the one expected first in the board file, so the three must
// change together. The values follow the field order of GetLatestData; the empty fourth one is
// "reference".
const GetLatestData kUsd = {"014",    "美元",   "USD",    "",           "709.52",
                            "712.48", "703.86", "712.48", "2025-11-04", "10:00:00"};
const std::string kUsdJson =
    R"({"currencyType":"014","currencyCHName":"美元","currencyENName":"USD","reference":"",)"
    R"("foreignBuy":"709.52","foreignSell":"712.48","cashBuy":"703.86","cashSell":"712.48",)"
    R"("publishDate":"2025-11-04","publishTime":"10:00:00"})";

class ExchangeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetUpClient(testing::TestClientLimits()); }
};

TEST_F(ExchangeTest, SendsTheBrowserLikePostAndReturnsTheBoard) {
  auto service = ServeRaw(R"({"code":0,"message":"success","data":[)" + kUsdJson + "]}");
  Result<std::vector<GetLatestData>> board = GetLatest();
  ASSERT_TRUE(board.ok()) << board.error().message();
  EXPECT_EQ(*board, std::vector<GetLatestData>{kUsd});

  std::vector<RecordedRequest> seen = service->Requests();
  // Exactly one request: a retry or a preliminary request would fail here.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].request_line, "POST /exchanges/ns/getLatest HTTP/1.1");
  EXPECT_EQ(seen[0].body, "");
  // The order of header lines is free; names, values and the count of each are not.
  Headers got = seen[0].headers;
  Headers want = {
      {"Host", std::string(RateHost())},
      {"Accept-Encoding", "gzip"},
      {"Accept", "*/*"},
      {"Accept-Language", "zh-CN,zh;q=0.9,en;q=0.8,en-GB;q=0.7,en-US;q=0.6"},
      {"Connection", "keep-alive"},
      {"Content-Length", "0"},
      {"Dnt", "1"},
      {"Origin", "https://" + std::string(SiteHost())},
      {"Referer", "https://" + std::string(SiteHost()) + "/"},
      {"Sec-Fetch-Dest", "empty"},
      {"Sec-Fetch-Mode", "cors"},
      {"Sec-Fetch-Site", "same-site"},
      {"User-Agent",
       "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/116.0.0.0 Safari/537.36 Edg/116.0.1938.76"},
      {"Sec-Ch-Ua", R"("Chromium";v="116", "Not)A;Brand";v="24", "Microsoft Edge";v="116")"},
      {"Sec-Ch-Ua-Mobile", "?0"},
      {"Sec-Ch-Ua-Platform", "\"Windows\""},
      {"Content-Type", "application/json"},
  };
  // Sorting both lists keeps duplicates, so a header sent twice still makes them differ.
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

TEST_F(ExchangeTest, DecodesWhateverTheStatusAndCoding) {
  const std::string board_file = "testdata/wire-board.json";
  for (const std::string mode : {"gzip", "status500"}) {
    SCOPED_TRACE(mode);
    auto service = Serve(mode, {"--body-file", board_file});
    Result<std::vector<GetLatestData>> board = GetLatest();
    ASSERT_TRUE(board.ok()) << board.error().message();
    // Fatal, because the lines below index the first two records.
    ASSERT_EQ(board->size(), 2u);
    EXPECT_EQ((*board)[0], kUsd);
    EXPECT_EQ((*board)[1].CurrencyENName, "HKD");
  }
}

TEST_F(ExchangeTest, AppliesTheDecodingRulesToTheReply) {
  const std::string fffd = "\xEF\xBF\xBD";
  GetLatestData lenient;
  lenient.CurrencyENName = "EUR";
  // The later of the two "cashBuy" values wins, and its single 0xFF byte becomes one U+FFFD.
  lenient.CashBuy = "a" + fffd + "b";
  lenient.CashSell = fffd + "x";
  struct Case {
    std::string body;
    std::vector<GetLatestData> board;  // when `error` is empty
    std::string error;                 // a part of the expected error text
  };
  // A null reply and null "data" both mean an empty board, not an error. The "data" and "code"
  // nested in "extra" must not be taken for the top-level ones. 2147483648 is one more than a
  // 32-bit int holds, and 0.0 is refused although its value is zero. The literal is split after
  // \xFF because the "b" would otherwise be read as a further hex digit.
  const Case cases[] = {
      {"null", {}, ""},
      {R"({"code":0,"message":"x","data":[]})", {}, ""},
      {R"( {"code":0,"data":null} )", {}, ""},
      // Keys in any letter case, unknown keys, a repeated key, bad UTF-8, a lone surrogate.
      {"{\"CODE\":0,\"extra\":{\"data\":[1,{\"code\":9}]},\"Data\":[{\"CurrencyENName\":\"EUR\","
       "\"cashBuy\":\"x\",\"cashBuy\":\"a\xFF"
       "b\",\"CASHSELL\":\"\\ud800x\",\"unknown\":[\"]\"]}]}",
       {lenient},
       ""},
      {R"({"code":0,"data":[{"currencyENName":"USD","foreignBuy":709.52}]})",
       {},
       "cannot decode number into field data[0].foreignBuy"},
      {R"({"code":0,"data":[]} trailing)", {}, "after top-level value"},
      {"\xEF\xBB\xBF{\"code\":0}", {}, "looking for beginning of value"},
      {R"({"code":2147483648,"data":[]})", {}, "number 2147483648 into field code"},
      {R"({"code":0.0,"data":[]})", {}, "number 0.0 into field code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    auto service = ServeRaw(c.body);
    Result<std::vector<GetLatestData>> board = GetLatest();
    if (c.error.empty()) {
      ASSERT_TRUE(board.ok()) << board.error().message();
      EXPECT_EQ(*board, c.board);
    } else {
      ASSERT_FALSE(board.ok());
      // A code that cannot be read as an int is a decoding failure too, not kService, which stands
      // for a code that was read and is not 0.
      EXPECT_EQ(board.error().kind(), ErrorKind::kDecode);
      EXPECT_THAT(board.error().message(), HasSubstr(c.error));
    }
  }
}

// The code decides even when "data" holds a record, as in the second body.
TEST_F(ExchangeTest, ANonZeroCodeFailsWithTheBodyAsReceived) {
  // Bytes that no decoder would reproduce: they must reach the text untouched.
  const std::string bodies[] = {
      "{\"code\":1,\"message\":\"\xFF\\u00e9 失败\",\"data\":null}\r\n",
      R"({"code": -2147483648, "data":[{"cashBuy":"1"}]})",
  };
  // Parallel to `bodies`. The second is the lowest 32-bit int, which must still be accepted as a
  // code.
  const int codes[] = {1, -2147483648};
  for (int i = 0; i < 2; ++i) {
    auto service = ServeRaw(bodies[i]);
    Result<std::vector<GetLatestData>> board = GetLatest();
    ASSERT_FALSE(board.ok());
    EXPECT_EQ(board.error().kind(), ErrorKind::kService);
    EXPECT_EQ(board.error().message(),
              "resp code is " + std::to_string(codes[i]) + ", body is " + bodies[i]);
  }
}

TEST_F(ExchangeTest, ALongBodyIsQuotedUpToTheLimitAtACharacterBoundary) {
  // "失" is three bytes; the room left beside the size mark ends inside it.
  const std::string head = "{\"code\":3,\"message\":\"";
  const size_t size = kExcerptBytes + 1000;
  const std::string mark = "… (" + std::to_string(size) + " bytes)";
  // The mark counts towards the limit. If the limit were 2000, size would be 3000, the mark 16
  // bytes and room 1984; "失" would fill offsets 1983 to 1985, so a cut at 1984 would split it.
  const size_t room = kExcerptBytes - mark.size();
  std::string body = head + std::string(room - head.size() - 1, 'x') + "失";
  // The 2 leaves space for the closing quote and brace, which brings the body to exactly `size`
  // bytes, the number shown in the mark.
  body += std::string(size - body.size() - 2, 'y') + "\"}";
  auto service = ServeRaw(body);
  Result<std::vector<GetLatestData>> board = GetLatest();
  ASSERT_FALSE(board.ok());
  // The cut moves back to the start of "失", one byte short of room. The limit covers the quoted
  // body and its mark, not the words before them.
  EXPECT_EQ(board.error().message(), "resp code is 3, body is " + body.substr(0, room - 1) + mark);
}

TEST_F(ExchangeTest, ASendFailureNamesMethodAndUrl) {
  // With this certificate the call must fail as kSend, before any reply is decoded.
  auto service = Serve("board", {}, "untrusted");
  Result<std::vector<GetLatestData>> board = GetLatest();
  ASSERT_FALSE(board.ok());
  EXPECT_EQ(board.error().kind(), ErrorKind::kSend);
  // Only the start is fixed; the cause after the colon is left open.
  EXPECT_THAT(board.error().message(), ::testing::StartsWith("Post \"" + Url() + "\": "));
}

}  // namespace
}  // namespace quorvane::quote
