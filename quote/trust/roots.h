// Which certificates of a PEM bundle become trusted roots, and the index they are kept in.
//
// The bundle is fixed when the program is built, so the rules run at build time (see
// trust_index_main.cc) and the program carries only the result: each root's DER bytes with the
// hash of its subject name, which is what certificate verification asks by.
#ifndef QUORVANE_QUOTE_TRUST_ROOTS_H_
#define QUORVANE_QUOTE_TRUST_ROOTS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::quote::trust {

// One root as the program carries it.
struct TrustRoot {
  unsigned long subject_hash;  // OpenSSL's X509_NAME_hash_ex of the subject
  std::string_view der;
};

// The trusted roots, sorted by subject_hash. The bytes must outlive every store built on it.
using TrustIndex = std::span<const TrustRoot>;

struct SelectedRoot {
  unsigned long subject_hash;
  std::string der;
};

// The roots that `bundle` yields, in bundle order: every well-formed PEM block of type exactly
// "CERTIFICATE" without headers whose bytes parse as one X.509 certificate, each distinct byte
// string once.
std::vector<SelectedRoot> SelectRoots(std::string_view bundle);

// An index over `roots` (which must outlive it), sorted as TrustIndex requires.
std::vector<TrustRoot> IndexRoots(const std::vector<SelectedRoot>& roots);

}  // namespace quorvane::quote::trust

#endif  // QUORVANE_QUOTE_TRUST_ROOTS_H_
