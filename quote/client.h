// The process's one HTTPS client: the only way the program talks to the rate service.
//
// It trusts only the roots built into the program and checks the host against the
// certificate's subjectAltName only, never writes a TLS key log, speaks HTTP/1.1 without ALPN,
// ignores any proxy in the environment, asks for gzip and decodes it, follows at most 10
// requests in a row and only to https URLs, bounds each exchange by 5 seconds overall (inside a
// flood of body too) and each reply body by 16 MiB after decoding.
#ifndef QUORVANE_QUOTE_CLIENT_H_
#define QUORVANE_QUOTE_CLIENT_H_

#include <string>
#include <vector>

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

// Start-up set-up: records what the client will be. Cheap, cannot fail; libcurl and OpenSSL are
// initialised on the first send.
void SetUpClient();

// Sends through the process's one client. A failure before the final reply's headers arrive
// reads `Post "<URL>": <cause>` (a redirect to a URL that is not https names that URL, and no
// connection is made to it); a failure while reading the body is the reader's own text. A
// redirect status without a Location, or with an empty one, is the reply. A time-out says how
// long the whole exchange ran.
Result<HttpResponse> Send(const HttpRequest& request);

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_CLIENT_H_
