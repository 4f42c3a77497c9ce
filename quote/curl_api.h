// The libcurl functions the client uses, bound on its first send instead of at program start
// (see quote/trust/openssl_api.h for why).
#ifndef QUORVANE_QUOTE_CURL_API_H_
#define QUORVANE_QUOTE_CURL_API_H_

#include <curl/curl.h>

#include <string>

namespace quorvane::quote {

// Fields are named without the "curl_" prefix: libcurl may define its names as macros.
#define QUORVANE_CURL_FUNCTIONS(X)       \
  X(global_init, curl_global_init)       \
  X(easy_init, curl_easy_init)           \
  X(easy_reset, curl_easy_reset)         \
  X(easy_setopt, curl_easy_setopt)       \
  X(easy_perform, curl_easy_perform)     \
  X(easy_getinfo, curl_easy_getinfo)     \
  X(easy_strerror, curl_easy_strerror)   \
  X(slist_append, curl_slist_append)     \
  X(slist_free_all, curl_slist_free_all) \
  X(url, curl_url)                       \
  X(url_set, curl_url_set)               \
  X(url_get, curl_url_get)               \
  X(url_cleanup, curl_url_cleanup)       \
  X(free, curl_free)

struct CurlApi {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the arguments are names, not expressions
#define QUORVANE_CURL_FIELD(field, name) decltype(&::name) field;
  QUORVANE_CURL_FUNCTIONS(QUORVANE_CURL_FIELD)
#undef QUORVANE_CURL_FIELD
};

// The bound functions, loaded on the first call; null when libcurl cannot be loaded, with the
// reason in `why`, and `out_of_memory` set when the reason is that memory ran out.
const CurlApi* Curl(std::string* why, bool* out_of_memory = nullptr);

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_CURL_API_H_
