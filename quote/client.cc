#include "quote/client.h"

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
  bool asked_gzip = false;
  HttpResponse response;
  bool headers_done = false;  // the current reply's header block has ended
  bool gzip = false;          // the current reply's body is being decompressed
  bool discard_body = false;  // the current reply is a redirect that will be followed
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

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new reply (after a redirect or an interim 1xx): only the last one is the caller's.
    ex->response = HttpResponse{};
    ex->headers_done = false;
    ex->gzip = false;
    ex->discard_body = false;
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
    // one cannot stop the exchange.
    ex->discard_body =
        IsFollowedRedirect(ex->response.status) &&
        std::any_of(ex->response.headers.begin(), ex->response.headers.end(),
                    [](const HttpHeader& h) { return EqualsIgnoreCase(h.name, "Location"); });
    return line.size();
  }
  size_t colon = trimmed.find(':');
  if (colon == std::string_view::npos) return line.size();
  HttpHeader header{std::string(trimmed.substr(0, colon)),
                    std::string(Trim(trimmed.substr(colon + 1)))};
  if (ex->asked_gzip && EqualsIgnoreCase(header.name, "Content-Encoding") &&
      EqualsIgnoreCase(header.value, "gzip")) {
    ex->gzip = true;
  }
  ex->response.headers.push_back(std::move(header));
  return line.size();
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  std::string_view chunk(data, size * count);
  if (ex->discard_body) return chunk.size();
  if (!ex->gzip) {
    ex->response.body.append(chunk);
    return chunk.size();
  }
  if (Status s = ex->gunzip.Feed(chunk, ex->response.body); !s.ok()) {
    ex->body_error = s.error().message();
    return 0;  // makes libcurl stop the transfer
  }
  return chunk.size();
}

// Hands the embedded roots to every TLS context libcurl makes, replacing whatever store it set,
// so the system's certificates are never consulted.
CURLcode InstallTrustStore(CURL*, void* ssl_ctx, void* store) {
  if (store == nullptr) return CURLE_SSL_CERTPROBLEM;
  trust::OpenSsl()->SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx),
                                            static_cast<X509_STORE*>(store));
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
               X509_STORE* store, long time_left_ms, char* error_text) {
  curl.easy_reset(easy);  // keeps the open connection
  curl.easy_setopt(easy, CURLOPT_URL, hop.url.c_str());
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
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
  curl.easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, InstallTrustStore);
  curl.easy_setopt(easy, CURLOPT_SSL_CTX_DATA, store);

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
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;

  for (int sent = 1;; ++sent) {
    Exchange ex;
    ex.asked_gzip = asked_gzip;
    char error_text[CURL_ERROR_SIZE] = "";
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Zero would mean "no limit" to libcurl.
    Configure(curl, client.easy, hop, headers.get(), ex, client.store.get(),
              std::max<long>(1, static_cast<long>(left.count())), error_text);
    CURLcode code = curl.easy_perform(client.easy);
    if (code == CURLE_OK && ex.gzip && !ex.discard_body) {
      if (Status s = ex.gunzip.Finish(); !s.ok()) ex.body_error = s.error().message();
    }
    if (!ex.body_error.empty()) return Error(ex.body_error);

    const char* next = nullptr;
    bool redirect = IsFollowedRedirect(ex.response.status) &&
                    curl.easy_getinfo(client.easy, CURLINFO_REDIRECT_URL, &next) == CURLE_OK &&
                    next != nullptr;
    if (code != CURLE_OK) {
      std::string cause = error_text[0] != '\0' ? error_text : curl.easy_strerror(code);
      // Once the final reply's headers are in, the failure belongs to reading its body.
      if (ex.headers_done && !redirect) return Error(cause);
      return send_error(hop.url, cause);
    }
    if (!redirect) {
      if (ex.gzip) {
        // The body handed on is the decoded one: its coding and length no longer apply.
        std::erase_if(ex.response.headers, [](const HttpHeader& h) {
          return EqualsIgnoreCase(h.name, "Content-Encoding") || EqualsIgnoreCase(h.name, "Content-Length");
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
