// An OpenSSL certificate store over a TrustIndex that parses a root only when asked for it.
//
// Parsing every embedded root up front costs more than a whole exchange on loopback, and a
// handshake needs one or two of them. Verification asks the store by subject name; a lookup
// method finds the index entries with that name's hash, parses them, confirms the name and adds
// them to the store, so each root is parsed at most once per store.
#ifndef QUORVANE_QUOTE_TRUST_STORE_H_
#define QUORVANE_QUOTE_TRUST_STORE_H_

#include <openssl/x509_vfy.h>

#include <memory>

#include "quote/trust/roots.h"

namespace quorvane::quote::trust {

struct StoreFree {
  void operator()(X509_STORE* store) const;
};
using StorePtr = std::unique_ptr<X509_STORE, StoreFree>;

// A store that trusts exactly the roots of `roots` (and nothing of the system's). Null when
// OpenSSL cannot be loaded or cannot allocate.
StorePtr NewTrustStore(TrustIndex roots);

}  // namespace quorvane::quote::trust

#endif  // QUORVANE_QUOTE_TRUST_STORE_H_
