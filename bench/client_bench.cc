// What the client's trust store costs before the first handshake, beside what it would cost to
// parse the embedded roots up front.
//
//   BM_StartUpSetUp          what start-up pays: SetUpClient records the plan
//   BM_StoreOnDemand         the first send's store: the index, nothing parsed yet
//   BM_StoreOnDemandVerified that store after verification asked for one root by name
//   BM_StoreParsedUpFront    every root parsed with d2i_X509 and added to a store
//
// The ratio BM_StoreParsedUpFront / BM_StoreOnDemandVerified is what parsing on demand saves.
#include <benchmark/benchmark.h>
#include <openssl/x509.h>

#include <string_view>

#include "quote/client.h"
#include "quote/settings.h"
#include "quote/trust/store.h"

namespace {

using quorvane::quote::EmbeddedTrustRoots;
using quorvane::quote::trust::NewTrustStore;
using quorvane::quote::trust::StorePtr;
using quorvane::quote::trust::TrustRoot;

X509* ParseRoot(const TrustRoot& root) {
  const auto* p = reinterpret_cast<const unsigned char*>(root.der.data());
  return d2i_X509(nullptr, &p, static_cast<long>(root.der.size()));
}

void BM_StartUpSetUp(benchmark::State& state) {
  for (auto _ : state) quorvane::quote::SetUpClient();
}
BENCHMARK(BM_StartUpSetUp);

void BM_StoreOnDemand(benchmark::State& state) {
  for (auto _ : state) {
    StorePtr store = NewTrustStore(EmbeddedTrustRoots());
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_StoreOnDemand);

void BM_StoreOnDemandVerified(benchmark::State& state) {
  // A root in the middle of the index, verified by itself: the lookup parses just it.
  X509* target = ParseRoot(EmbeddedTrustRoots()[EmbeddedTrustRoots().size() / 2]);
  for (auto _ : state) {
    StorePtr store = NewTrustStore(EmbeddedTrustRoots());
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, store.get(), target, nullptr);
    X509_STORE_CTX_set_flags(ctx, X509_V_FLAG_NO_CHECK_TIME);
    benchmark::DoNotOptimize(X509_verify_cert(ctx));
    X509_STORE_CTX_free(ctx);
  }
  X509_free(target);
}
BENCHMARK(BM_StoreOnDemandVerified);

void BM_StoreParsedUpFront(benchmark::State& state) {
  for (auto _ : state) {
    StorePtr store(X509_STORE_new());
    for (const TrustRoot& root : EmbeddedTrustRoots()) {
      X509* cert = ParseRoot(root);
      X509_STORE_add_cert(store.get(), cert);
      X509_free(cert);
    }
    benchmark::DoNotOptimize(store.get());
  }
  state.counters["roots"] = static_cast<double>(EmbeddedTrustRoots().size());
}
BENCHMARK(BM_StoreParsedUpFront)->Unit(benchmark::kMillisecond);

}  // namespace
