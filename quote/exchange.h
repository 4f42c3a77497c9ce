// The program's one exchange with the rate service: fetching the latest quotation board.
#ifndef QUORVANE_QUOTE_EXCHANGE_H_
#define QUORVANE_QUOTE_EXCHANGE_H_

#include <vector>

#include "base/error.h"
#include "quote/latest.h"

namespace quorvane::quote {

// Sends the board request through the process's client (set up beforehand with `SetUpClient`),
// reads and decodes the whole reply, and returns its records in the order received; possibly
// none. The HTTP status is not examined: the reply's own "code" decides, and a code other than
// 0 fails with "resp code is <code>, body is <the reply body as received>"; a body that would
// show as more than kExcerptBytes is cut to fit them (`Excerpt`).
// `bounds` (its deadline for the exchange too) are handed to the client and the decoder.
Result<std::vector<GetLatestData>> GetLatest(const DecodeBounds& bounds = {});

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_EXCHANGE_H_
