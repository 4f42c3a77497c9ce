#include "quote/curl_api.h"

#include <dlfcn.h>

namespace quorvane::quote {
namespace {

// The library this was compiled against. A test build names one that does not exist, to see
// what a machine without libcurl reports.
#ifndef QUORVANE_CURL_LIBRARY
#define QUORVANE_CURL_LIBRARY "libcurl.so.4"
#endif
constexpr char kLibrary[] = QUORVANE_CURL_LIBRARY;

// dlerror() names the file; the user needs the package that provides it.
constexpr char kInstallHint[] =
    "cannot load libcurl; install libcurl with OpenSSL (Debian: libcurl4): ";

struct Loaded {
  const CurlApi* api = nullptr;
  std::string why;
  bool out_of_memory = false;
};

Loaded Load() {
  // Lazy binding, as a linked library would get: binding all of it up front costs a few ms.
  void* lib = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (lib == nullptr) {
    const std::string error = dlerror();
    // The loader's words when the library (or one it needs) is there but the address space to
    // map it is not: nothing to install then.
    if (error.find("failed to map segment from shared object") != std::string::npos) {
      return {nullptr, "out of memory", true};
    }
    return {nullptr, kInstallHint + error};
  }
  static CurlApi api;
#define QUORVANE_CURL_BIND(field, name)                               \
  api.field = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
  if (api.field == nullptr) return {nullptr, std::string(kLibrary) + " lacks " #name};
  QUORVANE_CURL_FUNCTIONS(QUORVANE_CURL_BIND)
#undef QUORVANE_CURL_BIND
  return {&api, ""};
}

}  // namespace

const CurlApi* Curl(std::string* why, bool* out_of_memory) {
  static const Loaded loaded = Load();
  if (loaded.api == nullptr && why != nullptr) *why = loaded.why;
  if (out_of_memory != nullptr) *out_of_memory = loaded.out_of_memory;
  return loaded.api;
}

}  // namespace quorvane::quote
