/*
 * Runs the process's one client against a local fake HTTPS service and checks both ends of each
 * exchange: the reply or error that Send returns, and the requests the service recorded. The
 * client takes its limits from the first SetUpClient call, so the suite sets them once and the
 * tests share them. A case builds a service in some mode, sends BoardRequest to its URL, then
 * reads Requests(). Limit figures in expected texts are mostly written out, so changing
 * TestClientLimits means changing those texts too.
 */
#include "quote/client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/testing/read_file.h"
#include "quote/testing/client_limits.h"
#include "quote/testing/fake_rate_service.h"

namespace quorvane::quote {
namespace {

using testing::FakeRateService;
using testing::RecordedRequest;
using testing::TestClientLimits;
using Headers = std::vector<std::pair<std::string, std::string>>;

// A request shaped like the program's own: POST without a body, browser-like headers, among
// them one whose value libcurl would otherwise supply ("Accept") and a "Content-Length" that the
// transport must not send twice.
HttpRequest BoardRequest(const std::string& url) {
  // The values fill HttpRequest by position: method, URL, headers, body. The empty body has to
  // stay in step with the "Content-Length" of 0 in the list.
  return {"POST",
          url,
          {{"Accept", "*/*"},
           {"Connection", "keep-alive"},
           {"Content-Length", "0"},
           {"Dnt", "1"},
           {"Sec-Ch-Ua", "\"Chromium\";v=\"116\""},
           {"User-Agent", "Mozilla/5.0"},
           {"Content-Type", "application/json"}},
          ""};
}

// Gives the first header whose name matches exactly, case included. The marker for a missing
// header keeps it distinct from one that is present with an empty value.
std::string Header(const HttpResponse& r, std::string_view name) {
  for (const HttpHeader& h : r.headers) {
    if (h.name == name) return h.value;
  }
  return "<absent>";
}

class ClientTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once, before the suite's first test. It has to precede the first Send,
  // and as later SetUpClient calls change nothing, a single test cannot choose limits of its own.
  static void SetUpTestSuite() { SetUpClient(TestClientLimits()); }
  // Served by the fake service and also read as the expected body, so the two sides of the
  // comparison cannot drift apart.
  const std::string board_file_ = "testdata/wire-board.json";
};

TEST_F(ClientTest, SendsExactlyTheCallersHeadersPlusHostAndGzip) {
  FakeRateService service("board", {"--body-file", board_file_});
  Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
  ASSERT_TRUE(reply.ok()) << reply.error().message();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, ReadTestFile(board_file_));

  std::vector<RecordedRequest> seen = service.Requests();
  // An ASSERT, because indexing an empty vector below would be undefined behaviour.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].request_line, "POST /exchanges/ns/getLatest HTTP/1.1");
  EXPECT_EQ(seen[0].body, "");
  EXPECT_FALSE(seen[0].alpn_offered);
  // The server name in the handshake is the bare host, while the Host header below also carries
  // the port.
  EXPECT_EQ(seen[0].sni, "localhost");
  // The caller's headers in the caller's order, Content-Length once, and only Host and
  // Accept-Encoding added.
  Headers expected = {{"Host", "localhost:" + std::to_string(service.port())},
                      {"Accept", "*/*"},
                      {"Connection", "keep-alive"},
                      {"Dnt", "1"},
                      {"Sec-Ch-Ua", "\"Chromium\";v=\"116\""},
                      {"User-Agent", "Mozilla/5.0"},
                      {"Content-Type", "application/json"},
                      {"Accept-Encoding", "gzip"},
                      {"Content-Length", "0"}};
  // Comparing whole vectors checks order, values and count together, so a repeated or extra header
  // fails. Content-Length is expected last although BoardRequest lists it third; the caller's
  // other headers keep their relative order.
  EXPECT_EQ(seen[0].headers, expected);
}

TEST_F(ClientTest, RepliesComeBackWhateverTheirStatusAndCoding) {
  const std::string board = ReadTestFile(board_file_);
  struct Case {
    std::string mode;
    int status;
  };
  // A 500 belongs in this table because an HTTP error status is still a reply: Send succeeds and
  // hands over status and body, leaving the judgement to its caller.
  for (const Case& c : {Case{"board", 200}, Case{"gzip", 200}, Case{"status500", 500}}) {
    SCOPED_TRACE(c.mode);
    FakeRateService service(c.mode, {"--body-file", board_file_});
    Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
    ASSERT_TRUE(reply.ok()) << reply.error().message();
    EXPECT_EQ(reply->status, c.status);
    EXPECT_EQ(reply->body, board);
    EXPECT_EQ(Header(*reply, "Content-Type"), "application/json");
    if (c.mode == "gzip") {
      // Decoded bodies lose the headers that described the coded one.
      EXPECT_EQ(Header(*reply, "Content-Encoding"), "<absent>");
      EXPECT_EQ(Header(*reply, "Content-Length"), "<absent>");
    } else {
      // A body that arrived uncoded keeps its length header, which must equal the byte count of
      // the file served.
      EXPECT_EQ(Header(*reply, "Content-Length"), std::to_string(board.size()));
    }
  }
}

TEST_F(ClientTest, RedirectsContinueAsGetOrRepeatThePost) {
  struct Case {
    std::string mode;
    std::string second_line;
    bool second_has_length;
  };
  // After a 302 the POST goes on as a GET, so the Content-Length of 0 must go; a 307 repeats the
  // method and with it the length.
  for (const Case& c : {Case{"redirect302", "GET /redirected HTTP/1.1", false},
                        Case{"redirect307", "POST /redirected HTTP/1.1", true}}) {
    SCOPED_TRACE(c.mode);
    FakeRateService service(c.mode);
    Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
    ASSERT_TRUE(reply.ok()) << reply.error().message();
    EXPECT_EQ(reply->status, 200);
    std::vector<RecordedRequest> seen = service.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].request_line, "POST /exchanges/ns/getLatest HTTP/1.1");
    EXPECT_EQ(seen[1].request_line, c.second_line);
    EXPECT_EQ(seen[1].body, "");
    bool has_length = false;
    int dnt = 0;
    for (const auto& [name, value] : seen[1].headers) {
      has_length |= name == "Content-Length";
      // Adds one for each match, so the check below catches a header sent twice as well as one
      // dropped.
      dnt += name == "Dnt" && value == "1";
    }
    EXPECT_EQ(has_length, c.second_has_length);
    EXPECT_EQ(dnt, 1) << "the caller's headers go out again on the redirected request";
  }
}

TEST_F(ClientTest, TheTenthRedirectInARowEndsTheExchange) {
  FakeRateService service("redirect-loop");
  Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error().kind(), ErrorKind::kResourceExhausted);
  // The URL named is the target of the refused redirect. The POST and the GETs for /loop/1 to
  // /loop/9 make ten requests; the tenth reply points to /loop/10, which shows up in the error but
  // not among the recorded requests. The text keeps the first request's method, "Post", though the
  // later ones were GETs.
  EXPECT_EQ(reply.error().message(),
            "Post \"" + service.Url("/loop/10") + "\": stopped after 10 redirects");
  std::vector<RecordedRequest> seen = service.Requests();
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen[0].request_line, "POST /exchanges/ns/getLatest HTTP/1.1");
  EXPECT_EQ(seen[9].request_line, "GET /loop/9 HTTP/1.1");
}

TEST_F(ClientTest, TheTimeLimitCoversTheBody) {
  const auto limit = TestClientLimits().time;
  // The trickle has to last longer than the time limit, or the body would complete and the
  // exchange succeed.
  FakeRateService service("trickle", {"--trickle-seconds", "3"});
  auto start = std::chrono::steady_clock::now();
  Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error().kind(), ErrorKind::kDeadlineExceeded);
  // The headers had arrived: this is a failed body read, not a failed send.
  EXPECT_EQ(reply.error().message().find("Post "), std::string::npos) << reply.error().message();
  // The message also states the time that passed, which varies from run to run, so just its fixed
  // end is compared.
  EXPECT_TRUE(reply.error().message().ends_with(
      " milliseconds, past its limit of " + std::to_string(limit.count()) + " milliseconds"))
      << reply.error().message();
  // Not some earlier limit: the body would have been complete after 3 s.
  EXPECT_GE(took, limit);
}

TEST_F(ClientTest, SizeLimitsEndTheExchangeInTheirOwnWords) {
  struct Case {
    std::string mode;
    std::vector<std::string> args;
    bool before_reply;  // the failure is the send's, named with method and URL
    std::string cause;
  };
  // Each size is well past its limit: 1 MiB of body is eight times 128 KiB, the bomb inflates to
  // sixteen times, and 32 KiB of headers is twice 16 KiB. The single 120 KiB line exceeds both the
  // header total and the 100 KiB line bound, and the line's message is the one expected.
  const Case cases[] = {
      {"huge", {"--body-mib", "1"}, false, "reply body larger than 128 KiB (131072 bytes) after decoding"},
      {"gzip-bomb", {"--inflated-mib", "2"}, false,
       "reply body larger than 128 KiB (131072 bytes) after decoding"},
      {"header-flood", {"--header-kib", "32"}, true, "reply headers larger than 16 KiB"},
      // libcurl's own bound on one line, in the client's words rather than "Out of memory".
      {"header-flood", {"--header-kib", "120", "--header-line-kib", "120"}, true,
       "reply header line of 100 KiB (102400 bytes) or more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " " + c.args.back());
    FakeRateService service(c.mode, c.args);
    Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error().kind(), ErrorKind::kResourceExhausted);
    // Equality on the whole text also proves that a body failure carries no method and URL in
    // front.
    EXPECT_EQ(reply.error().message(),
              c.before_reply ? "Post \"" + service.Url() + "\": " + c.cause : c.cause);
  }
}

// Each size limit holds at its exact figure: a reply of exactly the limit is taken, one byte
// more is refused.
TEST_F(ClientTest, SizeLimitsHoldAtTheirExactFigure) {
  const ClientLimits limits = TestClientLimits();
  const std::string dir = ::testing::TempDir();
  auto body_file = [&dir](size_t size) {
    const std::string path = dir + "/body-" + std::to_string(size);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to a service. A run of one letter compresses to far below the
    // limit, so the gzip case one byte over is refused only if decoded bytes are what is counted.
    std::ofstream(path, std::ios::binary) << std::string(size, 'a');
    return path;
  };
  const std::string body_refused = "reply body larger than 128 KiB (131072 bytes) after decoding";
  const struct {
    std::string mode;
    std::vector<std::string> args;
    std::string refused;  // empty: taken
  } cases[] = {
      {"raw", {"--body-file", body_file(limits.body_bytes)}, ""},
      {"raw", {"--body-file", body_file(limits.body_bytes + 1)}, body_refused},
      {"gzip", {"--body-file", body_file(limits.body_bytes)}, ""},
      {"gzip", {"--body-file", body_file(limits.body_bytes + 1)}, body_refused},
      {"header-block", {"--header-block-bytes", std::to_string(limits.header_bytes)}, ""},
      {"header-block", {"--header-block-bytes", std::to_string(limits.header_bytes + 1)},
       "reply headers larger than 16 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode + " " + c.args.back());
    FakeRateService service(c.mode, c.args);
    Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
    if (c.refused.empty()) {
      ASSERT_TRUE(reply.ok()) << reply.error().message();
      EXPECT_EQ(reply->status, 200);
      // A reply that was taken has no error to inspect.
      continue;
    }
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error().kind(), ErrorKind::kResourceExhausted);
    // Matches the end because header refusals come with the method and URL in front and body
    // refusals do not.
    EXPECT_TRUE(reply.error().message().ends_with(c.refused)) << reply.error().message();
  }
}

TEST_F(ClientTest, FoldedHeadersContinueTheHeaderBefore) {
  // A Location on a continuation line is followed, and a Content-Encoding there is undone.
  FakeRateService service("folded");
  Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
  ASSERT_TRUE(reply.ok()) << reply.error().message();
  EXPECT_EQ(reply->status, 200);
  // Readable JSON at the start shows the gzip coding was undone; coded bytes would begin with
  // gzip's own signature.
  EXPECT_TRUE(reply->body.starts_with("{\"code\"")) << reply->body;
  EXPECT_EQ(Header(*reply, "Content-Encoding"), "<absent>");
  std::vector<RecordedRequest> seen = service.Requests();
  // A redirect without a Location counts as the final reply, so a lost continuation line would
  // leave one request here.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].request_line, "GET /redirected HTTP/1.1");
}

TEST_F(ClientTest, ProxiesInTheEnvironmentAreIgnored) {
  // Nothing accepts connections on this port, so a client that obeyed the proxy variables would
  // fail to connect.
  FakeRateService dead("closed");
  const std::string proxy = "http://127.0.0.1:" + std::to_string(dead.port());
  const char* names[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "all_proxy", "ALL_PROXY"};
  for (const char* name : names) setenv(name, proxy.c_str(), 1);
  FakeRateService service;
  Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
  // Cleared before the assertions, since a failing ASSERT leaves the test at once and the
  // variables would leak into later ones.
  for (const char* name : names) unsetenv(name);
  ASSERT_TRUE(reply.ok()) << reply.error().message();
  EXPECT_EQ(service.Requests().size(), 1u);
}

TEST_F(ClientTest, FailuresBeforeTheReplyNameMethodAndUrl) {
  struct Case {
    std::string cert;
    std::string mode;
    std::string cause;
  };
  // The first three cases fail on the certificate during the TLS handshake; the last has a good
  // certificate but no connection to present it on.
  for (const Case& c :
       {Case{"untrusted", "board", "unable to get local issuer certificate"},
        Case{"wrong-host", "board", "hostname mismatch"},  // checked by OpenSSL, names only
        Case{"expired", "board", "certificate has expired"},
        Case{"good", "closed", "Couldn't connect to server"}}) {
    SCOPED_TRACE(c.cert + " " + c.mode);
    FakeRateService service(c.mode, {}, c.cert);
    Result<HttpResponse> reply = Send(BoardRequest(service.Url()));
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error().kind(), ErrorKind::kSend);
    const std::string& text = reply.error().message();
    EXPECT_TRUE(text.starts_with("Post \"" + service.Url() + "\": ")) << text;
    EXPECT_NE(text.find(c.cause), std::string::npos) << text;
    // The handshake fails before any HTTP is written, so the request and its headers do not reach
    // a server whose certificate was refused.
    EXPECT_TRUE(service.Requests().empty());
  }
}

}  // namespace
}  // namespace quorvane::quote
