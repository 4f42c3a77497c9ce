// Feeds arbitrary bytes to the reply decoder. Besides the sanitizers' checks, every text it
// returns must be well-formed UTF-8, since bad bytes and lone surrogates become U+FFFD.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/testing/well_formed_utf8.h"
#include "quote/latest.h"

namespace {

void Check(std::string_view text) {
  if (!quorvane::testing::IsWellFormedUtf8(text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  quorvane::Result<quorvane::quote::GetLatestBody> got = quorvane::quote::DecodeLatestBody(body);
  if (!got.ok()) return 0;
  Check(got->Message);
  for (const quorvane::quote::GetLatestData& r : got->Data) {
    for (const std::string* field :
         {&r.CurrencyType, &r.CurrencyCHName, &r.CurrencyENName, &r.Reference, &r.ForeignBuy,
          &r.ForeignSell, &r.CashBuy, &r.CashSell, &r.PublishDate, &r.PublishTime}) {
      Check(*field);
    }
  }
  return 0;
}
