/*
 * Turns PEM text into distinct certificates, then into an index sorted for binary search. OpenSSL
 * only vets each block and hashes its subject; the parsed object is dropped and the DER bytes are
 * kept. Without OpenSSL the selection is empty.
 */
#include "quote/trust/roots.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "quote/trust/openssl_api.h"
#include "quote/trust/pem.h"

namespace quorvane::quote::trust {
namespace {

struct X509Free {
  void operator()(X509* x) const { OpenSsl()->X509_free(x); }
};

}  // namespace

std::vector<SelectedRoot> SelectRoots(std::string_view bundle) {
  std::vector<SelectedRoot> roots;
  const OpenSslApi* ssl = OpenSsl();
  if (ssl == nullptr) return roots;
  std::unordered_set<std::string> seen;
  for (PemBlock& block : ScanPem(bundle)) {
    if (block.type != "CERTIFICATE" || block.has_headers) continue;
    const auto* p = reinterpret_cast<const unsigned char*>(block.bytes.data());
    const unsigned char* end = p + block.bytes.size();
    // d2i_X509 moves p past what it parsed, which is how the check below notices leftover bytes.
    std::unique_ptr<X509, X509Free> cert(
        ssl->d2i_X509(nullptr, &p, static_cast<long>(block.bytes.size())));
    // Bytes after the certificate make it something other than one certificate.
    if (cert == nullptr || p != end) continue;
    // The set keeps its own copy, so the bytes can still be moved out below.
    if (!seen.insert(block.bytes).second) continue;
    roots.push_back({ssl->X509_subject_name_hash(cert.get()), std::move(block.bytes)});
  }
  return roots;
}

std::vector<TrustRoot> IndexRoots(const std::vector<SelectedRoot>& roots) {
  std::vector<TrustRoot> index;
  index.reserve(roots.size());
  for (const SelectedRoot& root : roots) index.push_back({root.subject_hash, root.der});
  // Stable, so roots with equal hashes stay in bundle order.
  std::stable_sort(index.begin(), index.end(), [](const TrustRoot& a, const TrustRoot& b) {
    return a.subject_hash < b.subject_hash;
  });
  return index;
}

}  // namespace quorvane::quote::trust
