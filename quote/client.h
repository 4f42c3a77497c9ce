// The process's one HTTPS client: the only way the program talks to the rate service.
//
// It trusts only the roots built into the program and checks the host against the
// certificate's subjectAltName only, speaks TLS 1.2 or later at OpenSSL's security level 2 and
// takes no TLS setting from the environment or a configuration file, never writes a TLS key log,
// speaks HTTP/1.1 without ALPN, ignores any proxy in the environment, asks for gzip and decodes
// it, follows redirects only to https URLs, and bounds each exchange as `ClientLimits` says.
#ifndef QUORVANE_QUOTE_CLIENT_H_
#define QUORVANE_QUOTE_CLIENT_H_

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "base/deadline.h"
#include "base/error.h"

namespace quorvane::quote {

struct HttpHeader {
  std::string name;
  std::string value;
};

// Headers go out in the order given, with exactly these names and values, each once. The client
// adds only "Host" and "Accept-Encoding: gzip".
struct HttpRequest {
  std::string method;
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
};

// The final reply. The body has been read to its end and any gzip encoding removed (the
// "Content-Encoding" and "Content-Length" headers are then dropped too).
struct HttpResponse {
  int status = 0;
  std::vector<HttpHeader> headers;
  std::string body;
};

// What one exchange may take; the defaults are the program's. Every error text that names a
// limit is made from these figures.
struct ClientLimits {
  // The whole exchange, redirects and the body included (inside a flood of body too).
  std::chrono::milliseconds time{5000};
  // The final reply's body after decoding. A real board is about 10 KB; holding a body past
  // this whole (a gzip bomb inflates a megabyte to gigabytes) would exhaust memory.
  size_t body_bytes = size_t{16} << 20;
  // The header blocks of one request's replies together (interim 1xx replies included).
  // libcurl gives up by itself at 300 KiB of them, in its own words, and on one line of
  // 100 KiB or more, CR LF included (see client.cc). With at most 200 KiB counted before a line of at most 100 KiB,
  // this limit is reached first, whichever of the two looks first at the line that crosses.
  size_t header_bytes = size_t{200} << 10;
  // The redirect in a row that ends the exchange: with 10, ten requests go out, and a tenth
  // redirect is not followed.
  int redirects = 10;
  // The one line that reports a failed exchange, its date and time and its CR LF included. A
  // caller that reads standard output to its end before standard error would wait for ever on
  // a line past a pipe's buffer (64 KiB); outside text in it is cut to `kExcerptBytes`
  // (base/excerpt.h), and the line as a whole to this.
  size_t failure_line_bytes = size_t{16} << 10;
};

// Start-up set-up, once per process and before the first send: records what the client will
// be. Cheap, cannot fail; libcurl and OpenSSL are initialised on the first send. Later calls
// change nothing.
void SetUpClient(const ClientLimits& limits = ClientLimits{});

// Sends through the process's one client. A failure before the final reply's headers arrive
// reads `Post "<URL>": <cause>` (a redirect to a URL that is not https names that URL, and no
// connection is made to it); a failure while reading the body is the reader's own text. A
// redirect status without a Location, or with an empty one, is the reply. A time-out says how
// long the whole exchange ran. Header lines folded onto the next line (obsolete line folding)
// are joined to the header they continue. The error's kind is kSend or kBody by where it
// happened, kDeadlineExceeded or kResourceExhausted when a limit ended the exchange. With a
// `deadline` (of the caller's whole work) the exchange ends there instead of after
// `ClientLimits::time` from now; the time-out text then counts from the deadline's start and
// gives its limit.
Result<HttpResponse> Send(const HttpRequest& request, const Deadline* deadline = nullptr);

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_CLIENT_H_
