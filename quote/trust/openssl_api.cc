#include "quote/trust/openssl_api.h"

#include <dlfcn.h>

namespace quorvane::quote::trust {
namespace {

// The library this was compiled against; libssl brings its libcrypto along, and dlsym on the
// handle searches both.
constexpr char kLibrary[] = "libssl.so.3";

const OpenSslApi* Load() {
  // Lazy binding, as a linked library would get: binding all of it up front costs a few ms.
  void* lib = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (lib == nullptr) return nullptr;
  static OpenSslApi api;
  bool complete = true;
#define QUORVANE_OPENSSL_BIND(name)                                  \
  api.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
  complete = complete && api.name != nullptr;
  QUORVANE_OPENSSL_FUNCTIONS(QUORVANE_OPENSSL_BIND)
#undef QUORVANE_OPENSSL_BIND
  if (!complete) return nullptr;
  // Settles, once per process, that no configuration file is read: a later request to load one
  // finds the step already taken.
  if (api.OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr) != 1) return nullptr;
  return &api;
}

}  // namespace

const OpenSslApi* OpenSsl() {
  static const OpenSslApi* api = Load();
  return api;
}

}  // namespace quorvane::quote::trust
