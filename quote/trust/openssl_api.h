// The OpenSSL functions the client uses, bound when first needed instead of at program start.
//
// Linking libssl and libcrypto (and libcurl, which brings some 30 more libraries) makes every
// run pay for loading them, the author screen included. The client loads them with dlopen on
// its first send; these tables are how its code reaches them.
#ifndef QUORVANE_QUOTE_TRUST_OPENSSL_API_H_
#define QUORVANE_QUOTE_TRUST_OPENSSL_API_H_

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace quorvane::quote::trust {

#define QUORVANE_OPENSSL_FUNCTIONS(X)    \
  X(OPENSSL_init_ssl)                    \
  X(d2i_X509)                            \
  X(X509_free)                           \
  X(X509_get_subject_name)               \
  X(X509_subject_name_hash)              \
  X(X509_NAME_hash_ex)                   \
  X(X509_NAME_cmp)                       \
  X(X509_STORE_new)                      \
  X(X509_STORE_free)                     \
  X(X509_STORE_add_cert)                 \
  X(X509_STORE_add_lookup)               \
  X(X509_STORE_set_flags)                \
  X(X509_STORE_lock)                     \
  X(X509_STORE_unlock)                   \
  X(X509_STORE_get0_objects)             \
  X(X509_OBJECT_retrieve_by_subject)     \
  X(X509_OBJECT_get0_X509)               \
  X(X509_OBJECT_set1_X509)               \
  X(X509_LOOKUP_meth_new)                \
  X(X509_LOOKUP_meth_set_get_by_subject) \
  X(X509_LOOKUP_meth_set_free)           \
  X(X509_LOOKUP_set_method_data)         \
  X(X509_LOOKUP_get_method_data)         \
  X(X509_LOOKUP_get_store)               \
  X(SSL_CTX_set1_cert_store)             \
  X(SSL_CTX_get0_param)                  \
  X(SSL_CTX_set_keylog_callback)         \
  X(SSL_CTX_set_msg_callback)            \
  X(SSL_CTX_ctrl)                        \
  X(SSL_CTX_set_security_level)          \
  X(X509_VERIFY_PARAM_set_hostflags)     \
  X(X509_VERIFY_PARAM_set1_host)         \
  X(X509_VERIFY_PARAM_set1_ip_asc)

struct OpenSslApi {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a name, not an expression
#define QUORVANE_OPENSSL_FIELD(name) decltype(&::name) name;
  QUORVANE_OPENSSL_FUNCTIONS(QUORVANE_OPENSSL_FIELD)
#undef QUORVANE_OPENSSL_FIELD
};

// The bound functions, loaded on the first call; null when the library or a function is
// missing (the caller then fails as if no root were trusted). The library is initialised on
// that first call without reading any configuration file: OPENSSL_CONF (or the system's
// openssl.cnf) could otherwise load a provider or engine module, running its code inside the
// program, or lower the TLS floor. Whoever initialises OpenSSL later (libcurl asks for the
// configuration to be loaded) finds it done.
const OpenSslApi* OpenSsl();

}  // namespace quorvane::quote::trust

#endif  // QUORVANE_QUOTE_TRUST_OPENSSL_API_H_
