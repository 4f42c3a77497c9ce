// The rate service's reply: the envelope, one quotation record, and their decoding from JSON.
//
// Kept free of any network code so that the table code and the fuzzer can use it alone.
#ifndef QUORVANE_QUOTE_LATEST_H_
#define QUORVANE_QUOTE_LATEST_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/deadline.h"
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

// What decoding may hold and take. The default holds every text whole and takes its time.
struct DecodeBounds {
  // Asked as the body is read; once it has passed, decoding stops with its error.
  const Deadline* deadline = nullptr;
  // The record fields a caller shows, and how many bytes of their decoded text all records
  // together may hold (0: no bound). Past it the rest of their text is not held: the reply is
  // checked to its end, and unless an earlier error or a "code" other than 0 stands, decoding
  // fails with `too_large(<bytes decoded so far>)`.
  std::vector<std::string GetLatestData::*> shown;
  size_t shown_bytes = 0;
  std::function<Error(uint64_t)> too_large;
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
//   ahead of any mismatch;
// - the body is read once, its syntax checked on the way; a syntax error, or the deadline
//   passing, wins over every other error.
Result<GetLatestBody> DecodeLatestBody(std::string_view body, const DecodeBounds& bounds = {});

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_LATEST_H_
