// The rate service's reply: the envelope, one quotation record, and their decoding from JSON.
//
// Kept free of any network code so that the table code and the fuzzer can use it alone.
#ifndef QUORVANE_QUOTE_LATEST_H_
#define QUORVANE_QUOTE_LATEST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace quorvane::quote {

// One quotation record. Every field is text exactly as the service sent it; rates, dates and
// times are never parsed.
struct GetLatestData {
  std::string CurrencyType{};    // "currencyType"
  std::string CurrencyCHName{};  // "currencyCHName"
  std::string CurrencyENName{};  // "currencyENName"
  std::string Reference{};       // "reference"
  std::string ForeignBuy{};      // "foreignBuy"
  std::string ForeignSell{};     // "foreignSell"
  std::string CashBuy{};         // "cashBuy"
  std::string CashSell{};        // "cashSell"
  std::string PublishDate{};     // "publishDate"
  std::string PublishTime{};     // "publishTime"

  friend bool operator==(const GetLatestData&, const GetLatestData&) = default;
};

// The reply envelope. `Code` 0 means success; `Data` is the board in the order received.
struct GetLatestBody {
  int32_t Code = 0;                 // "code"
  std::string Message{};            // "message"
  std::vector<GetLatestData> Data;  // "data"
};

// Decodes a reply body:
// - it must be exactly one JSON value; any syntax error fails before anything is filled;
// - null fills nothing; any other non-object fails;
// - keys match fields ignoring letter case; unknown keys are skipped;
// - a value of the wrong type leaves its field empty, decoding goes on, and the first such
//   mismatch is the error (a fraction, exponent or out-of-range number for "code" included);
// - null leaves a field as it is, except that "data": null empties the board;
// - a repeated key's later value wins;
// - invalid UTF-8 and unpaired surrogates in strings become U+FFFD;
// - "data" with more than 1000 elements fails with "reply holds more than 1000 quotations",
//   ahead of any mismatch.
Result<GetLatestBody> DecodeLatestBody(std::string_view body);

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_LATEST_H_
