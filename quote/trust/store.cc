#include "quote/trust/store.h"

#include <openssl/x509.h>

#include <algorithm>

#include "quote/trust/openssl_api.h"

namespace quorvane::quote::trust {
namespace {

struct X509Free {
  void operator()(X509* x) const { OpenSsl()->X509_free(x); }
};

// Adds to `store` every root of `roots` whose subject is `name`.
void AddRootsNamed(X509_STORE* store, TrustIndex roots, const X509_NAME* name) {
  const OpenSslApi* ssl = OpenSsl();
  int ok = 0;
  unsigned long hash = ssl->X509_NAME_hash_ex(name, nullptr, nullptr, &ok);
  if (!ok) return;
  auto [first, last] = std::equal_range(
      roots.begin(), roots.end(), TrustRoot{hash, {}},
      [](const TrustRoot& a, const TrustRoot& b) { return a.subject_hash < b.subject_hash; });
  for (auto it = first; it != last; ++it) {
    const auto* p = reinterpret_cast<const unsigned char*>(it->der.data());
    std::unique_ptr<X509, X509Free> cert(
        ssl->d2i_X509(nullptr, &p, static_cast<long>(it->der.size())));
    // A root that only shares the hash is parsed again on a later lookup: collisions are rare.
    if (cert == nullptr || ssl->X509_NAME_cmp(ssl->X509_get_subject_name(cert.get()), name) != 0)
      continue;
    ssl->X509_STORE_add_cert(store, cert.get());  // the store takes its own reference
  }
}

// Lookup protocol (as OpenSSL's own directory lookup): the certificate handed back in `ret` is
// borrowed from the store; the caller takes its own reference.
int GetBySubject(X509_LOOKUP* lookup, X509_LOOKUP_TYPE type, const X509_NAME* name,
                 X509_OBJECT* ret) {
  const OpenSslApi* ssl = OpenSsl();
  if (type != X509_LU_X509) return 0;
  const auto* roots = static_cast<const TrustIndex*>(ssl->X509_LOOKUP_get_method_data(lookup));
  X509_STORE* store = ssl->X509_LOOKUP_get_store(lookup);
  AddRootsNamed(store, *roots, name);

  int found = 0;
  if (!ssl->X509_STORE_lock(store)) return 0;
  X509_OBJECT* held =
      ssl->X509_OBJECT_retrieve_by_subject(ssl->X509_STORE_get0_objects(store), X509_LU_X509, name);
  if (held != nullptr) {
    X509* cert = ssl->X509_OBJECT_get0_X509(held);
    if (ssl->X509_OBJECT_set1_X509(ret, cert)) {
      ssl->X509_free(cert);  // undo set1's reference: `ret` borrows
      found = 1;
    }
  }
  ssl->X509_STORE_unlock(store);
  return found;
}

void FreeMethodData(X509_LOOKUP* lookup) {
  const OpenSslApi* ssl = OpenSsl();
  delete static_cast<const TrustIndex*>(ssl->X509_LOOKUP_get_method_data(lookup));
}

const X509_LOOKUP_METHOD* EmbeddedRootsMethod() {
  // Made once and never freed: every store built here refers to it for its whole life.
  static X509_LOOKUP_METHOD* method = [] {
    const OpenSslApi* ssl = OpenSsl();
    X509_LOOKUP_METHOD* m = ssl->X509_LOOKUP_meth_new("quorvane embedded roots");
    if (m != nullptr) {
      ssl->X509_LOOKUP_meth_set_get_by_subject(m, GetBySubject);
      ssl->X509_LOOKUP_meth_set_free(m, FreeMethodData);
    }
    return m;
  }();
  return method;
}

}  // namespace

void StoreFree::operator()(X509_STORE* store) const { OpenSsl()->X509_STORE_free(store); }

StorePtr NewTrustStore(TrustIndex roots) {
  const OpenSslApi* ssl = OpenSsl();
  if (ssl == nullptr) return nullptr;
  StorePtr store(ssl->X509_STORE_new());
  const X509_LOOKUP_METHOD* method = EmbeddedRootsMethod();
  if (store == nullptr || method == nullptr) return nullptr;
  X509_LOOKUP* lookup =
      ssl->X509_STORE_add_lookup(store.get(), const_cast<X509_LOOKUP_METHOD*>(method));
  if (lookup == nullptr) return nullptr;
  auto* data = new TrustIndex(roots);
  if (!ssl->X509_LOOKUP_set_method_data(lookup, data)) {
    delete data;
    return nullptr;
  }
  // Any root of the set is a trust anchor, as with a plain pool of trusted certificates.
  ssl->X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN);
  return store;
}

}  // namespace quorvane::quote::trust
