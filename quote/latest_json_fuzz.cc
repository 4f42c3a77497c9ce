// Feeds arbitrary bytes to the reply decoder. Besides the sanitizers' checks, every text it
// returns must be well-formed UTF-8, since bad bytes and lone surrogates become U+FFFD.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quote/latest.h"

namespace {

// Deliberately independent of the decoder's own UTF-8 code.
bool IsWellFormedUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c;
    size_t n;
    if (b < 0x80) {
      c = b, n = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F, n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F, n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07, n = 4;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + k]);
      if ((cont & 0xC0) != 0x80) return false;
      c = (c << 6) | (cont & 0x3F);
    }
    const char32_t min[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < min[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

void Check(std::string_view text) {
  if (!IsWellFormedUtf8(text)) std::abort();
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
