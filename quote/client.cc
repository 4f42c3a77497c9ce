#include "quote/client.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "base/excerpt.h"
#include "quote/curl_api.h"
#include "quote/gzip_body.h"
#include "quote/settings.h"
#include "quote/trust/openssl_api.h"
#include "quote/trust/store.h"

namespace quorvane::quote {
namespace {

// libcurl's own bound on one header line (CURL_MAX_HTTP_HEADER), which no option changes: a
// line of this many bytes or more, its CR LF included, ends the transfer inside libcurl with an
// out-of-memory code before any callback sees it. Its text would mislead, so the client names
// this figure instead, when the bytes received show that such a line came.
constexpr size_t kHeaderLineBytesRefused = size_t{100} << 10;

// What start-up decided the client is; read by the first send.
struct ClientPlan {
  bool set_up = false;
  ClientLimits limits;
  trust::TrustIndex roots;
};

std::once_flag plan_once;
ClientPlan plan;

// The process's one client, made on the first send so that a run without one pays nothing:
// not even the loading of libcurl and OpenSSL.
struct Client {
  const CurlApi* curl = nullptr;
  std::string unavailable;  // why there is no client, when there is none
  ErrorKind unavailable_kind = ErrorKind::kSend;
  CURL* easy = nullptr;
  trust::StorePtr store;  // shared by every handshake, so a root is parsed once per process
  size_t tls_bytes_in = 0;  // of every application data record received, for the whole process
  std::mutex mutex;       // one exchange at a time on the one handle
};

Client& TheClient() {
  static Client* client = [] {
    auto* c = new Client;  // lives until the process ends, like the connection it may keep
    if (!plan.set_up) {
      c->unavailable = "the HTTPS client was used before it was set up";
      return c;
    }
    bool out_of_memory = false;
    c->curl = Curl(&c->unavailable, &out_of_memory);
    if (out_of_memory) c->unavailable_kind = ErrorKind::kMemory;
    if (c->curl == nullptr) return c;
    // OpenSSL first, without its configuration file: libcurl's initialisation would load it.
    if (trust::OpenSsl() == nullptr) {
      c->unavailable = "cannot load OpenSSL; install libssl3";
      return c;
    }
    // libcurl opens the file this names at initialisation and writes every TLS secret of the
    // exchange to it. The trust store is the program's whole security premise; the environment
    // does not get to publish the session keys. (The TLS set-up below also clears the callback.)
    unsetenv("SSLKEYLOGFILE");
    // Either fails only for lack of memory.
    if (c->curl->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK ||
        (c->easy = c->curl->easy_init()) == nullptr) {
      c->easy = nullptr;
      c->unavailable = "out of memory";
      c->unavailable_kind = ErrorKind::kMemory;
      return c;
    }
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
  const ClientLimits* limits = nullptr;
  std::chrono::steady_clock::time_point deadline;  // of the whole exchange, not of this hop
  bool timed_out = false;                          // a callback found the deadline passed
  size_t header_bytes = 0;                         // of every reply of this hop, 1xx included
  bool asked_gzip = false;
  HttpResponse response;
  bool headers_done = false;  // the current reply's header block has ended
  bool gzip = false;          // the current reply's body is being decompressed
  bool discard_body = false;  // the current reply is a redirect that will be followed
  std::string location;       // the current reply's first non-empty Location
  GzipBody gunzip;
  Status failure;  // why a callback stopped the transfer, other than the time (the first reason)
  // A callback ran out of memory, or failed in a way it did not expect. Kept as flags: making
  // an error text could run out of memory again.
  bool out_of_memory = false;
  bool callback_threw = false;
};

// Runs the body of a callback that libcurl calls: no exception may unwind through libcurl's C
// frames. One that escapes `step` stops the transfer (`stopped`, libcurl's error value for the
// callback) and is noted in `ex`.
template <typename Step>
size_t Guarded(Exchange& ex, size_t stopped, Step step) noexcept {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    ex.out_of_memory = true;
  } catch (...) {
    ex.callback_threw = true;
  }
  return stopped;
}

// Trims the optional white space around a header value.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// A limit in the words of its error text: 1048576 -> "1 MiB", 204800 -> "200 KiB".
std::string SizeText(size_t bytes) {
  constexpr size_t kKiB = 1024;
  constexpr size_t kMiB = kKiB * kKiB;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool PastDeadline(Exchange& ex) {
  if (std::chrono::steady_clock::now() >= ex.deadline) ex.timed_out = true;
  return ex.timed_out;
}

// A new reply (after a redirect or an interim 1xx): only the last one is the caller's.
void StartReply(Exchange& ex, std::string_view status_line) {
  ex.response = HttpResponse{};
  ex.headers_done = false;
  ex.gzip = false;
  ex.discard_body = false;
  ex.location.clear();
  ex.gunzip = GzipBody{};
  size_t space = status_line.find(' ');
  if (space != std::string_view::npos) {
    ex.response.status = std::atoi(std::string(status_line.substr(space + 1, 3)).c_str());
  }
}

// Decided once the header block is whole, so that a folded header counts with all its lines.
void EndHeaders(Exchange& ex) {
  ex.headers_done = true;
  for (const HttpHeader& h : ex.response.headers) {
    if (ex.location.empty() && EqualsIgnoreCase(h.name, "Location")) ex.location = h.value;
    if (ex.asked_gzip && EqualsIgnoreCase(h.name, "Content-Encoding") &&
        EqualsIgnoreCase(h.value, "gzip")) {
      ex.gzip = true;
    }
  }
  // The body of a redirect that is followed is nobody's: it is dropped undecoded, so a damaged
  // one cannot stop the exchange. An empty Location is no Location: nothing is followed, and
  // the reply is the caller's, body and all.
  ex.discard_body = IsFollowedRedirect(ex.response.status) && !ex.location.empty();
}

size_t ReadHeaderLine(Exchange* ex, std::string_view line) {
  ex->header_bytes += line.size();
  if (PastDeadline(*ex)) return 0;  // makes libcurl stop the transfer
  if (ex->header_bytes > ex->limits->header_bytes) {
    ex->failure.Update(Error(ErrorKind::kResourceExhausted,
                             "reply headers larger than " + SizeText(ex->limits->header_bytes)));
    return 0;
  }
  if (line.starts_with("HTTP/")) {
    StartReply(*ex, line);
    return line.size();
  }
  std::string_view trimmed = Trim(line);
  if (trimmed.empty()) {
    EndHeaders(*ex);
    return line.size();
  }
  // A line that starts with a blank continues the header before it (obsolete line folding);
  // the fold reads as one space.
  if ((line.front() == ' ' || line.front() == '\t') && !ex->response.headers.empty()) {
    std::string& value = ex->response.headers.back().value;
    if (!value.empty()) value += ' ';
    value += trimmed;
    return line.size();
  }
  size_t colon = trimmed.find(':');
  if (colon == std::string_view::npos) return line.size();
  ex->response.headers.push_back(
      {std::string(trimmed.substr(0, colon)), std::string(Trim(trimmed.substr(colon + 1)))});
  return line.size();
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  return Guarded(*ex, 0, [&] { return ReadHeaderLine(ex, std::string_view(data, size * count)); });
}

Error BodyLimitError(size_t limit) {
  return Error(ErrorKind::kResourceExhausted, "reply body larger than " + SizeText(limit) + " (" +
                                                  std::to_string(limit) + " bytes) after decoding");
}

// A large body gets room for the largest it may become at once, instead of doubling: each
// doubling copies the body and leaves the old copy's pages behind, half again the body's size in
// memory. Room never written to takes none.
void MakeRoom(std::string& body, size_t more, size_t limit) {
  constexpr size_t kGrowFreely = size_t{1} << 20;
  if (body.size() + more > body.capacity() && body.size() + more > kGrowFreely) body.reserve(limit);
}

size_t ReadBody(Exchange* ex, std::string_view chunk) {
  const size_t limit = ex->limits->body_bytes;
  // libcurl looks at its own time limit only between reads; a flood of body never gives it one.
  if (PastDeadline(*ex)) return 0;  // makes libcurl stop the transfer
  if (ex->discard_body) return chunk.size();
  if (!ex->gzip) {
    if (ex->response.body.size() + chunk.size() > limit) {
      ex->failure.Update(BodyLimitError(limit));
      return 0;
    }
    MakeRoom(ex->response.body, chunk.size(), limit);
    ex->response.body.append(chunk);
    return chunk.size();
  }
  // Each inflate step is bounded, and the limits are looked at after every one of them.
  Status s = ex->gunzip.Feed(chunk, ex->response.body, [ex, limit](size_t decoded) -> Status {
    if (decoded > limit) return BodyLimitError(limit);
    MakeRoom(ex->response.body, GzipBody::kStepBytes, limit);
    if (PastDeadline(*ex)) {
      return Error(ErrorKind::kDeadlineExceeded, "timed out");  // Send words it
    }
    return OkStatus();
  });
  if (!s.ok()) {
    if (s.error().kind() != ErrorKind::kDeadlineExceeded) ex->failure.Update(s);
    return 0;
  }
  return chunk.size();
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  return Guarded(*ex, 0, [&] { return ReadBody(ex, std::string_view(data, size * count)); });
}

// What every TLS context of one hop gets: the embedded roots and the host to check.
struct TlsPolicy {
  X509_STORE* store = nullptr;
  std::string host;  // of the hop's URL, without brackets and port
  size_t* bytes_in = nullptr;  // counts what the connection receives; lives as long as it
};

// Adds up the application data records received (the reply, and in TLS 1.3 the last few KiB of
// the handshake): what libcurl read, also what it read and threw away before any callback.
void CountBytesIn(int write_p, int /*version*/, int content_type, const void* buf, size_t len,
                  SSL* /*ssl*/, void* arg) noexcept {
  if (write_p != 0 || content_type != SSL3_RT_HEADER || len < 5 || arg == nullptr) return;
  const auto* header = static_cast<const unsigned char*>(buf);
  if (header[0] != SSL3_RT_APPLICATION_DATA) return;
  *static_cast<size_t*>(arg) += size_t{header[3]} << 8 | header[4];
}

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
CURLcode ApplyTlsPolicyTo(void* ssl_ctx, const void* data) {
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
  ssl->SSL_CTX_set_msg_callback(ctx, CountBytesIn);
  ssl->SSL_CTX_ctrl(ctx, SSL_CTRL_SET_MSG_CALLBACK_ARG, 0, policy->bytes_in);
  // The floor is the program's own, whatever libcurl or a cipher string set before: TLS 1.2 and
  // security level 2 (keys of 112 bits of strength or more, no SHA-1 signatures), what current
  // clients offer by default.
  if (ssl->SSL_CTX_ctrl(ctx, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr) != 1) {
    return CURLE_SSL_CIPHER;
  }
  ssl->SSL_CTX_set_security_level(ctx, 2);
  return CURLE_OK;
}

CURLcode ApplyTlsPolicy(CURL*, void* ssl_ctx, void* data) {
  // Nothing may unwind through libcurl.
  try {
    return ApplyTlsPolicyTo(ssl_ctx, data);
  } catch (const std::bad_alloc&) {
    return CURLE_OUT_OF_MEMORY;
  } catch (...) {
    return CURLE_SSL_CERTPROBLEM;
  }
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
  std::unique_ptr<curl_slist, SlistFree> list(nullptr, SlistFree{&curl});
  auto add = [&](const std::string& line) {
    // A line left out would change the request: running out of memory here ends the run.
    curl_slist* grown = curl.slist_append(list.get(), line.c_str());
    if (grown == nullptr) throw std::bad_alloc();
    (void)list.release();
    list.reset(grown);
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
  return list;
}

// The one request of a redirect chain that goes out next.
struct Hop {
  std::string method;
  std::string url;
  const std::string* body;
};

// Sets libcurl options in turn. The first one libcurl refuses is kept with its name and the rest
// are skipped: a hop whose set-up is not whole is never performed, so nothing is sent.
class Options {
 public:
  Options(const CurlApi& curl, CURL* easy) : curl_(curl), easy_(easy) {}

  template <typename T>
  void Set(CURLoption option, std::string_view name, T value) {
    if (!refused_.ok()) return;
    const CURLcode code = curl_.easy_setopt(easy_, option, value);
    if (code != CURLE_OK) {
      refused_.Update(Error(ErrorKind::kSend, "libcurl refused " + std::string(name) + ": " +
                                                  curl_.easy_strerror(code)));
    }
  }

  const Status& status() const { return refused_; }

 private:
  const CurlApi& curl_;
  CURL* easy_;
  Status refused_;
};

// The option's own name goes into the error.
#define QUORVANE_SET_OPTION(options, option, value) (options).Set(option, #option, value)

// What goes out: the URL, the method and its body, the header lines.
void SetRequest(Options& o, const Hop& hop, curl_slist* headers) {
  QUORVANE_SET_OPTION(o, CURLOPT_URL, hop.url.c_str());
  // Only HTTPS: the embedded trust store is the program's whole premise.
  QUORVANE_SET_OPTION(o, CURLOPT_PROTOCOLS_STR, "https");
  if (hop.method == "GET") {
    QUORVANE_SET_OPTION(o, CURLOPT_HTTPGET, 1L);
  } else if (hop.method == "HEAD") {
    QUORVANE_SET_OPTION(o, CURLOPT_NOBODY, 1L);
  } else {
    // libcurl writes "Content-Length" from this, also for an empty body.
    QUORVANE_SET_OPTION(o, CURLOPT_POST, 1L);
    QUORVANE_SET_OPTION(o, CURLOPT_POSTFIELDS, hop.body->data());
    QUORVANE_SET_OPTION(o, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hop.body->size()));
    if (hop.method != "POST") QUORVANE_SET_OPTION(o, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }
  QUORVANE_SET_OPTION(o, CURLOPT_HTTPHEADER, headers);
}

// How it travels: HTTP/1.1 without ALPN, straight to the host, within the time left, and with
// redirects and content codings left to the client.
void SetConnection(Options& o, long time_left_ms) {
  QUORVANE_SET_OPTION(o, CURLOPT_NOSIGNAL, 1L);
  QUORVANE_SET_OPTION(o, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  QUORVANE_SET_OPTION(o, CURLOPT_SSL_ENABLE_ALPN, 0L);
  QUORVANE_SET_OPTION(o, CURLOPT_PROXY, "");  // "" overrides any proxy in the environment
  QUORVANE_SET_OPTION(o, CURLOPT_TIMEOUT_MS, time_left_ms);
  // Redirects are followed by Send itself: libcurl would also follow 300, 304, 305 and 306.
  QUORVANE_SET_OPTION(o, CURLOPT_FOLLOWLOCATION, 0L);
  // gzip only, decoded here: libcurl would also decode other codings, or fail on unknown ones.
  QUORVANE_SET_OPTION(o, CURLOPT_HTTP_CONTENT_DECODING, 0L);
}

// Whom it trusts: the peer and its name checked, against the embedded roots alone.
void SetTls(Options& o, const TlsPolicy& tls) {
  QUORVANE_SET_OPTION(o, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  QUORVANE_SET_OPTION(o, CURLOPT_SSL_VERIFYPEER, 1L);
  QUORVANE_SET_OPTION(o, CURLOPT_SSL_VERIFYHOST, 2L);
  QUORVANE_SET_OPTION(o, CURLOPT_CAINFO, nullptr);
  QUORVANE_SET_OPTION(o, CURLOPT_CAPATH, nullptr);
  QUORVANE_SET_OPTION(o, CURLOPT_SSL_CTX_FUNCTION, ApplyTlsPolicy);
  QUORVANE_SET_OPTION(o, CURLOPT_SSL_CTX_DATA, &tls);
}

// Where the reply goes: the callbacks that fill `ex`, and libcurl's own error text.
void SetCallbacks(Options& o, Exchange& ex, char* error_text) {
  QUORVANE_SET_OPTION(o, CURLOPT_ERRORBUFFER, error_text);
  QUORVANE_SET_OPTION(o, CURLOPT_HEADERFUNCTION, OnHeader);
  QUORVANE_SET_OPTION(o, CURLOPT_HEADERDATA, &ex);
  QUORVANE_SET_OPTION(o, CURLOPT_WRITEFUNCTION, OnBody);
  QUORVANE_SET_OPTION(o, CURLOPT_WRITEDATA, &ex);
}

#undef QUORVANE_SET_OPTION

// The URL a Location names, resolved against the URL that answered with it, as libcurl itself
// resolves one; the value unchanged when libcurl's parser makes no URL of it.
std::string RedirectTarget(const CurlApi& curl, const std::string& base,
                           const std::string& location) {
  std::string target = location;
  CURLU* parsed = curl.url();
  if (parsed == nullptr) return target;
  char* part = nullptr;
  if (curl.url_set(parsed, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl.url_set(parsed, CURLUPART_URL, location.c_str(), CURLU_ALLOW_SPACE) == CURLUE_OK &&
      curl.url_get(parsed, CURLUPART_URL, &part, 0) == CURLUE_OK) {
    target = part;
    curl.free(part);
  }
  curl.url_cleanup(parsed);
  return target;
}

// One exchange in progress: what every hop shares.
struct Sending {
  Client& client;
  const ClientLimits& limits;
  std::string method_name;  // as errors name it
  curl_slist* headers;
  bool asked_gzip;
  std::chrono::steady_clock::time_point start;
  std::chrono::milliseconds limit;
  std::chrono::steady_clock::time_point deadline;

  Error SendError(std::string_view url, const Error& cause) const {
    // The URL may be one the service chose, as long as a header line.
    return Error(cause.kind(), method_name + " \"" + Excerpt(url) + "\": " + cause.message());
  }

  // The whole exchange against its limit: a redirect chain's last hop alone would say little.
  Error TimeoutError() const {
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return Error(ErrorKind::kDeadlineExceeded, "timed out: the exchange ran " +
                                                   std::to_string(ran.count()) +
                                                   " milliseconds, past its limit of " +
                                                   std::to_string(limit.count()) + " milliseconds");
  }
};

// libcurl passes OpenSSL's failures on as text. OpenSSL calls running out of memory "malloc
// failure"; its random generator, which it makes on first use, fails for lack of memory as
// "Insufficient randomness", which then holds only if memory is short indeed.
bool TlsRanOutOfMemory(std::string_view text) {
  if (text.find("malloc failure") != std::string_view::npos) return true;
  if (text.find("Insufficient randomness") == std::string_view::npos) return false;
  void* probe = std::malloc(size_t{1} << 20);  // NOLINT(cppcoreguidelines-no-malloc): a probe
  std::free(probe);                            // NOLINT(cppcoreguidelines-no-malloc)
  return probe == nullptr;
}

// Why a transfer failed, other than the time limit. `unseen` is how many bytes of the reply
// libcurl received that no callback saw; `text` is libcurl's own account.
Error FailureOf(const Exchange& ex, CURLcode code, size_t unseen, const char* text) {
  if (!ex.failure.ok()) return ex.failure.error();
  if (ex.out_of_memory) return Error(ErrorKind::kMemory, "out of memory");
  if (ex.callback_threw) return Error(ErrorKind::kOther, "reading the reply failed unexpectedly");
  if (code == CURLE_OUT_OF_MEMORY) {
    // libcurl's bound on a header line reads as running out of memory. Such a line is at least
    // 100 KiB that no callback saw; running out with a short reply leaves a few KiB unseen at
    // most (the end of a TLS 1.3 handshake, one read of 16 KiB).
    if (!ex.headers_done && unseen >= kHeaderLineBytesRefused / 2) {
      return Error(ErrorKind::kResourceExhausted,
                   "reply header line of " + SizeText(kHeaderLineBytesRefused) + " (" +
                       std::to_string(kHeaderLineBytesRefused) + " bytes) or more");
    }
    return Error(ErrorKind::kMemory, "out of memory");
  }
  if (TlsRanOutOfMemory(text)) return Error(ErrorKind::kMemory, "out of memory");
  return Error(ex.headers_done ? ErrorKind::kBody : ErrorKind::kSend, text);
}

// Sends one request and reads its reply. The reply of a followed redirect comes back with its
// Location and without its body.
Result<Exchange> SendHop(const Sending& sending, const Hop& hop) {
  const CurlApi& curl = *sending.client.curl;
  CURL* easy = sending.client.easy;
  Exchange ex;
  ex.limits = &sending.limits;
  ex.deadline = sending.deadline;
  ex.asked_gzip = sending.asked_gzip;
  const TlsPolicy tls{sending.client.store.get(), HostOfUrl(curl, hop.url),
                      &sending.client.tls_bytes_in};
  const size_t bytes_in_before = sending.client.tls_bytes_in;
  char error_text[CURL_ERROR_SIZE] = "";
  auto left = std::chrono::ceil<std::chrono::milliseconds>(sending.deadline -
                                                           std::chrono::steady_clock::now());

  curl.easy_reset(easy);  // keeps the open connection
  Options options(curl, easy);
  SetRequest(options, hop, sending.headers);
  SetConnection(options, std::max<long>(1, static_cast<long>(left.count())));  // 0: no limit
  SetTls(options, tls);
  SetCallbacks(options, ex, error_text);
  if (Status set = options.status(); !set.ok()) return sending.SendError(hop.url, set.error());

  CURLcode code = curl.easy_perform(easy);
  if (code == CURLE_OK && ex.gzip && !ex.discard_body) {
    ex.failure.Update(ex.gunzip.Finish());
  }
  if (code == CURLE_OK && ex.failure.ok()) return ex;

  const size_t received = sending.client.tls_bytes_in - bytes_in_before;
  const size_t unseen = received > ex.header_bytes ? received - ex.header_bytes : 0;
  Error cause = ex.timed_out || code == CURLE_OPERATION_TIMEDOUT
                    ? sending.TimeoutError()
                    : FailureOf(ex, code, unseen, error_text[0] != '\0' ? error_text
                                                                      : curl.easy_strerror(code));
  // Once the final reply's headers are in, the failure belongs to reading its body.
  if (ex.headers_done && !ex.discard_body) return cause;
  return sending.SendError(hop.url, cause);
}

// The request that follows a redirect, or why there is none.
Result<Hop> NextHop(const Sending& sending, const Hop& hop, const Exchange& ex, int sent) {
  const std::string next = RedirectTarget(*sending.client.curl, hop.url, ex.location);
  if (!EqualsIgnoreCase(std::string_view(next).substr(0, 8), "https://")) {
    // Refused before any connection: a plain-text hop would send the request, headers and
    // all, in clear text, and its reply could not be trusted.
    return sending.SendError(
        next, Error(ErrorKind::kSend, "redirect to a URL that is not https refused"));
  }
  if (sent == sending.limits.redirects) {
    return sending.SendError(next, Error(ErrorKind::kResourceExhausted,
                                         "stopped after " + std::to_string(sent) + " redirects"));
  }
  Hop after = hop;
  const int status = ex.response.status;
  if ((status == 301 || status == 302 || status == 303) && hop.method != "GET" &&
      hop.method != "HEAD") {
    static const std::string no_body;
    after.method = "GET";
    after.body = &no_body;
  }
  after.url = next;
  return after;
}

}  // namespace

void SetUpClient(const ClientLimits& limits) {
  std::call_once(plan_once, [&limits] {
    plan.limits = limits;
    plan.roots = EmbeddedTrustRoots();
    plan.set_up = true;
  });
}

Result<HttpResponse> Send(const HttpRequest& request, const Deadline* deadline) {
  Client& client = TheClient();
  std::lock_guard<std::mutex> hold(client.mutex);
  const std::string method_name = MethodForError(request.method);
  if (client.easy == nullptr) {
    return Error(client.unavailable_kind,
                 method_name + " \"" + request.url + "\": " + client.unavailable);
  }

  const bool asked_gzip = request.method != "HEAD" && !HasHeader(request, "Accept-Encoding") &&
                          !HasHeader(request, "Range");
  auto headers = HeaderLines(*client.curl, request, asked_gzip);
  // The caller's deadline when it gives one: the exchange is one step of its work.
  const Deadline own = Deadline::After(plan.limits.time, "the exchange");
  const Deadline& whole = deadline != nullptr && deadline->set() ? *deadline : own;
  const Sending sending{client,        plan.limits, method_name,   headers.get(),
                        asked_gzip,    whole.start(), whole.limit(), whole.at()};
  Hop hop{request.method.empty() ? "GET" : request.method, request.url, &request.body};
  for (int sent = 1;; ++sent) {
    Result<Exchange> ex = SendHop(sending, hop);
    if (!ex.ok()) return ex.error();
    if (!ex->discard_body) {
      if (ex->gzip) {
        // The body handed on is the decoded one: its coding and length no longer apply.
        std::erase_if(ex->response.headers, [](const HttpHeader& h) {
          return EqualsIgnoreCase(h.name, "Content-Encoding") ||
                 EqualsIgnoreCase(h.name, "Content-Length");
        });
      }
      return std::move(ex->response);
    }
    Result<Hop> next = NextHop(sending, hop, *ex, sent);
    if (!next.ok()) return next.error();
    hop = std::move(*next);
  }
}

}  // namespace quorvane::quote
