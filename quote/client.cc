#include "quote/client.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "quote/curl_api.h"
#include "quote/gzip_body.h"
#include "quote/settings.h"
#include "quote/trust/openssl_api.h"
#include "quote/trust/store.h"

namespace quorvane::quote {
namespace {

// The whole exchange, redirects and the body included.
constexpr std::chrono::milliseconds kTimeLimit{5000};
// Requests in a row at most: the first and nine redirected ones.
constexpr int kMaxRequests = 10;
// The decoded reply body at most. The real board is about 10 KB; a body past this is no board,
// and holding it whole (a gzip bomb inflates a megabyte to gigabytes) would exhaust memory.
constexpr size_t kMaxBodyBytes = size_t{16} << 20;
// The reply headers together at most; a stream of them would otherwise grow without end.
constexpr size_t kMaxHeaderBytes = size_t{1} << 20;

// What start-up decided the client is; read by the first send.
struct ClientPlan {
  trust::TrustIndex roots;
};

std::once_flag plan_once;
ClientPlan plan;

// The process's one client, made on the first send so that a run without one pays nothing:
// not even the loading of libcurl and OpenSSL.
struct Client {
  const CurlApi* curl = nullptr;
  std::string unavailable;  // why there is no client, when there is none
  CURL* easy = nullptr;
  trust::StorePtr store;  // shared by every handshake, so a root is parsed once per process
  std::mutex mutex;       // one exchange at a time on the one handle
};

Client& TheClient() {
  static Client* client = [] {
    SetUpClient();
    auto* c = new Client;  // lives until the process ends, like the connection it may keep
    c->curl = Curl(&c->unavailable);
    if (c->curl == nullptr) return c;
    // libcurl opens the file this names at initialisation and writes every TLS secret of the
    // exchange to it. The trust store is the program's whole security premise; the environment
    // does not get to publish the session keys. (The TLS set-up below also clears the callback.)
    unsetenv("SSLKEYLOGFILE");
    c->curl->global_init(CURL_GLOBAL_DEFAULT);
    c->easy = c->curl->easy_init();
    if (c->easy == nullptr) c->unavailable = "cannot create an HTTP client";
    c->store = trust::NewTrustStore(plan.roots);
    return c;
  }();
  return *client;
}

bool HasHeader(const HttpRequest& request, std::string_view name) {
  for (const HttpHeader& h : request.headers) {
    if (EqualsIgnoreCase(h.name, name)) return true;
  }
  return false;
}

bool IsFollowedRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The state of one request and its reply, filled by libcurl's callbacks.
struct Exchange {
  std::chrono::steady_clock::time_point deadline;  // of the whole exchange, not of this hop
  bool timed_out = false;                          // a callback found the deadline passed
  size_t header_bytes = 0;
  bool asked_gzip = false;
  HttpResponse response;
  bool headers_done = false;  // the current reply's header block has ended
  bool gzip = false;          // the current reply's body is being decompressed
  bool discard_body = false;  // the current reply is a redirect that will be followed
  bool has_location = false;  // the current reply names a non-empty Location
  GzipBody gunzip;
  std::string body_error;  // set when the body could not be decoded
};

// Trims the optional white space around a header value.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// A limit in the words of its error text: 1048576 -> "1 MiB".
std::string MebibyteText(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

bool PastDeadline(Exchange& ex) {
  if (std::chrono::steady_clock::now() >= ex.deadline) ex.timed_out = true;
  return ex.timed_out;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  std::string_view line(data, size * count);
  ex->header_bytes += line.size();
  if (PastDeadline(*ex)) return 0;  // makes libcurl stop the transfer
  if (ex->header_bytes > kMaxHeaderBytes) {
    ex->body_error = "reply headers larger than " + MebibyteText(kMaxHeaderBytes);
    return 0;
  }
  if (line.starts_with("HTTP/")) {
    // A new reply (after a redirect or an interim 1xx): only the last one is the caller's.
    ex->response = HttpResponse{};
    ex->headers_done = false;
    ex->gzip = false;
    ex->discard_body = false;
    ex->has_location = false;
    ex->gunzip = GzipBody{};
    size_t space = line.find(' ');
    if (space != std::string_view::npos) {
      ex->response.status = std::atoi(std::string(line.substr(space + 1, 3)).c_str());
    }
    return line.size();
  }
  std::string_view trimmed = Trim(line);
  if (trimmed.empty()) {
    ex->headers_done = true;
    // The body of a redirect that is followed is nobody's: it is dropped undecoded, so a damaged
    // one cannot stop the exchange. An empty Location is no Location: nothing is followed, and
    // the reply is the caller's, body and all.
    ex->discard_body = IsFollowedRedirect(ex->response.status) && ex->has_location;
    return line.size();
  }
  size_t colon = trimmed.find(':');
  if (colon == std::string_view::npos) return line.size();
  HttpHeader header{std::string(trimmed.substr(0, colon)),
                    std::string(Trim(trimmed.substr(colon + 1)))};
  if (EqualsIgnoreCase(header.name, "Location") && !header.value.empty()) ex->has_location = true;
  if (ex->asked_gzip && EqualsIgnoreCase(header.name, "Content-Encoding") &&
      EqualsIgnoreCase(header.value, "gzip")) {
    ex->gzip = true;
  }
  ex->response.headers.push_back(std::move(header));
  return line.size();
}

std::string BodyLimitText() {
  return "reply body larger than " + MebibyteText(kMaxBodyBytes) + " (" +
         std::to_string(kMaxBodyBytes) + " bytes) after decoding";
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  std::string_view chunk(data, size * count);
  // libcurl looks at its own time limit only between reads; a flood of body never gives it one.
  if (PastDeadline(*ex)) return 0;  // makes libcurl stop the transfer
  if (ex->discard_body) return chunk.size();
  if (!ex->gzip) {
    if (ex->response.body.size() + chunk.size() > kMaxBodyBytes) {
      ex->body_error = BodyLimitText();
      return 0;
    }
    ex->response.body.append(chunk);
    return chunk.size();
  }
  // Each inflate step is bounded, and the limits are looked at after every one of them.
  Status s = ex->gunzip.Feed(chunk, ex->response.body, [ex](size_t decoded) -> Status {
    if (decoded > kMaxBodyBytes) return Error(BodyLimitText());
    if (PastDeadline(*ex)) return Error("timed out");  // the text is made by Send
    return OkStatus();
  });
  if (!s.ok()) {
    if (!ex->timed_out) ex->body_error = s.error().message();
    return 0;
  }
  return chunk.size();
}

// What every TLS context of one hop gets: the embedded roots and the host to check.
struct TlsPolicy {
  X509_STORE* store = nullptr;
  std::string host;  // of the hop's URL, without brackets and port
};

bool IsIpLiteral(const std::string& host) {
  unsigned char address[16];
  return inet_pton(AF_INET, host.c_str(), address) == 1 ||
         inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// The host of an absolute URL, without brackets, as libcurl's own parser reads it: the name the
// certificate is checked against is the name libcurl connects to. Empty when it has none.
std::string HostOfUrl(const CurlApi& curl, const std::string& url) {
  std::string host;
  CURLU* parsed = curl.url();
  if (parsed == nullptr) return host;
  char* part = nullptr;
  if (curl.url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl.url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = part;
    curl.free(part);
  }
  curl.url_cleanup(parsed);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return host;
}

// Hands the embedded roots to every TLS context libcurl makes, replacing whatever store it set,
// so the system's certificates are never consulted. The host is checked by OpenSSL against the
// certificate's subjectAltName only: libcurl's own check falls back to the subject's common name
// when a certificate has no subjectAltName. And no key log callback stays installed, whatever
// the environment asked of libcurl.
CURLcode ApplyTlsPolicy(CURL*, void* ssl_ctx, void* data) {
  const auto* policy = static_cast<const TlsPolicy*>(data);
  const trust::OpenSslApi* ssl = trust::OpenSsl();
  // Without a host to check, OpenSSL would check none.
  if (policy == nullptr || policy->store == nullptr || policy->host.empty() || ssl == nullptr) {
    return CURLE_SSL_CERTPROBLEM;
  }
  auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
  ssl->SSL_CTX_set1_cert_store(ctx, policy->store);
  X509_VERIFY_PARAM* param = ssl->SSL_CTX_get0_param(ctx);
  ssl->X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
  const std::string& host = policy->host;
  const int set = IsIpLiteral(host)
                      ? ssl->X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())
                      : ssl->X509_VERIFY_PARAM_set1_host(param, host.data(), host.size());
  if (set != 1) return CURLE_SSL_CERTPROBLEM;
  ssl->SSL_CTX_set_keylog_callback(ctx, nullptr);
  return CURLE_OK;
}

// The method as errors name it: "POST" -> "Post"; no method means GET.
std::string MethodForError(std::string_view method) {
  std::string out(method.empty() ? "GET" : method);
  for (size_t i = 1; i < out.size(); ++i) out[i] = AsciiToLower(out[i]);
  return out;
}

struct SlistFree {
  const CurlApi* curl;
  void operator()(curl_slist* list) const { curl->slist_free_all(list); }
};

// The header lines to send: the caller's, in order, plus what the transport itself adds.
// libcurl's own defaults that the caller did not ask for are suppressed ("Name:" removes one).
std::unique_ptr<curl_slist, SlistFree> HeaderLines(const CurlApi& curl, const HttpRequest& request,
                                                   bool gzip) {
  curl_slist* list = nullptr;
  auto add = [&](const std::string& line) {
    if (curl_slist* grown = curl.slist_append(list, line.c_str())) list = grown;
  };
  for (const HttpHeader& h : request.headers) {
    // The transport writes Content-Length from the body, once, and only where a body goes.
    if (EqualsIgnoreCase(h.name, "Content-Length")) continue;
    // libcurl reads "Name:" as "remove"; "Name;" sends the header with an empty value.
    add(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
  }
  if (!HasHeader(request, "Accept")) add("Accept:");
  if (!HasHeader(request, "Content-Type")) add("Content-Type:");
  if (!HasHeader(request, "Expect")) add("Expect:");
  if (gzip) add("Accept-Encoding: gzip");
  return std::unique_ptr<curl_slist, SlistFree>(list, SlistFree{&curl});
}

// The one request of a redirect chain that goes out next.
struct Hop {
  std::string method;
  std::string url;
  const std::string* body;
};

void Configure(const CurlApi& curl, CURL* easy, const Hop& hop, curl_slist* headers, Exchange& ex,
               const TlsPolicy& tls, long time_left_ms, char* error_text) {
  curl.easy_reset(easy);  // keeps the open connection
  curl.easy_setopt(easy, CURLOPT_URL, hop.url.c_str());
  // Only HTTPS: the embedded trust store is the program's whole premise.
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);

  if (hop.method == "GET") {
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (hop.method == "HEAD") {
    curl.easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    // libcurl writes "Content-Length" from this, also for an empty body.
    curl.easy_setopt(easy, CURLOPT_POST, 1L);
    curl.easy_setopt(easy, CURLOPT_POSTFIELDS, hop.body->data());
    curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hop.body->size()));
    if (hop.method != "POST") curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }
  curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  curl.easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl.easy_setopt(easy, CURLOPT_SSL_ENABLE_ALPN, 0L);
  curl.easy_setopt(easy, CURLOPT_PROXY, "");  // "" overrides any proxy in the environment
  curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, time_left_ms);
  // Redirects are followed by Send itself: libcurl would also follow 300, 304, 305 and 306.
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // gzip only, decoded here: libcurl would also decode other codings, or fail on unknown ones.
  curl.easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);

  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl.easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl.easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, ApplyTlsPolicy);
  curl.easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &tls);

  curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl.easy_setopt(easy, CURLOPT_HEADERDATA, &ex);
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, &ex);
}

}  // namespace

void SetUpClient() {
  std::call_once(plan_once, [] { plan.roots = EmbeddedTrustRoots(); });
}

Result<HttpResponse> Send(const HttpRequest& request) {
  Client& client = TheClient();
  std::lock_guard<std::mutex> hold(client.mutex);
  const std::string method_name = MethodForError(request.method);
  auto send_error = [&method_name](std::string_view url, std::string_view cause) {
    return Error(method_name + " \"" + std::string(url) + "\": " + std::string(cause));
  };
  if (client.easy == nullptr) return send_error(request.url, client.unavailable);
  const CurlApi& curl = *client.curl;

  const bool asked_gzip = request.method != "HEAD" && !HasHeader(request, "Accept-Encoding") &&
                          !HasHeader(request, "Range");
  auto headers = HeaderLines(curl, request, asked_gzip);
  const std::string no_body;
  Hop hop{request.method.empty() ? "GET" : request.method, request.url, &request.body};
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + kTimeLimit;
  // The whole exchange against its limit: a redirect chain's last hop alone would say little.
  auto timeout_text = [start] {
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return "timed out: the exchange ran " + std::to_string(ran.count()) +
           " milliseconds, past its limit of " + std::to_string(kTimeLimit.count()) +
           " milliseconds";
  };

  for (int sent = 1;; ++sent) {
    Exchange ex;
    ex.deadline = deadline;
    ex.asked_gzip = asked_gzip;
    const TlsPolicy tls{client.store.get(), HostOfUrl(curl, hop.url)};
    char error_text[CURL_ERROR_SIZE] = "";
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Zero would mean "no limit" to libcurl.
    Configure(curl, client.easy, hop, headers.get(), ex, tls,
              std::max<long>(1, static_cast<long>(left.count())), error_text);
    CURLcode code = curl.easy_perform(client.easy);
    if (code == CURLE_OK && ex.gzip && !ex.discard_body) {
      if (Status s = ex.gunzip.Finish(); !s.ok()) ex.body_error = s.error().message();
    }

    const char* next = nullptr;
    bool redirect = IsFollowedRedirect(ex.response.status) && ex.has_location &&
                    curl.easy_getinfo(client.easy, CURLINFO_REDIRECT_URL, &next) == CURLE_OK &&
                    next != nullptr;
    if (code != CURLE_OK || !ex.body_error.empty()) {
      std::string cause = ex.timed_out || code == CURLE_OPERATION_TIMEDOUT ? timeout_text()
                          : !ex.body_error.empty()                         ? ex.body_error
                          : error_text[0] != '\0'                          ? error_text
                                                  : curl.easy_strerror(code);
      // Once the final reply's headers are in, the failure belongs to reading its body.
      if (ex.headers_done && !ex.discard_body) return Error(cause);
      return send_error(hop.url, cause);
    }
    if (ex.discard_body && !redirect) {
      // A Location that libcurl could not make a URL of: nothing to follow, and the body is gone.
      return send_error(hop.url, "redirect to a Location that is not a URL");
    }
    if (redirect && !EqualsIgnoreCase(std::string_view(next).substr(0, 8), "https://")) {
      // Refused before any connection: a plain-text hop would send the request, headers and
      // all, in clear text, and its reply could not be trusted.
      return send_error(next, "redirect to a URL that is not https refused");
    }
    if (!redirect) {
      if (ex.gzip) {
        // The body handed on is the decoded one: its coding and length no longer apply.
        std::erase_if(ex.response.headers, [](const HttpHeader& h) {
          return EqualsIgnoreCase(h.name, "Content-Encoding") ||
                 EqualsIgnoreCase(h.name, "Content-Length");
        });
      }
      return std::move(ex.response);
    }
    if (sent == kMaxRequests) return send_error(next, "stopped after 10 redirects");
    int status = ex.response.status;
    if ((status == 301 || status == 302 || status == 303) && hop.method != "GET" &&
        hop.method != "HEAD") {
      hop.method = "GET";
      hop.body = &no_body;
    }
    hop.url = next;
  }
}

}  // namespace quorvane::quote
