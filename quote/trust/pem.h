// A scanner for PEM text (RFC 7468 blocks, with RFC 1421 headers recognised).
//
// Hand-written because the trust rules need what OpenSSL's PEM reader does not give: a damaged
// block is skipped and the search resumes right after its begin line, and blocks that carry
// headers must be told apart from those that do not.
#ifndef QUORVANE_QUOTE_TRUST_PEM_H_
#define QUORVANE_QUOTE_TRUST_PEM_H_

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::quote::trust {

struct PemBlock {
  std::string type;          // the text between "-----BEGIN " and "-----"
  bool has_headers = false;  // "Name: value" lines right after the begin line
  std::string bytes;         // the decoded Base64 body
};

// Every well-formed block of `text`, in order. Text outside blocks is skipped; a block without
// its matching end line or with a bad Base64 body is skipped too.
std::vector<PemBlock> ScanPem(std::string_view text);

}  // namespace quorvane::quote::trust

#endif  // QUORVANE_QUOTE_TRUST_PEM_H_
