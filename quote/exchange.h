// The program's one exchange with the rate service: fetching the latest quotation board.
#ifndef QUORVANE_QUOTE_EXCHANGE_H_
#define QUORVANE_QUOTE_EXCHANGE_H_

#include <cstddef>
#include <vector>

#include "base/error.h"
#include "quote/latest.h"

namespace quorvane::quote {

// Sends the board request through the process's client (set up beforehand with `SetUpClient`),
// reads and decodes the whole reply, and returns its records in the order received; possibly
// none. The HTTP status is not examined: the reply's own "code" decides, and a code other than
// 0 fails with "resp code is <code>, body is <the reply body as received>"; a body longer than
// kQuotedBodyLimit bytes is quoted up to there and followed by "… (<size> bytes)".
// `bounds` (its deadline for the exchange too) are handed to the client and the decoder.
Result<std::vector<GetLatestData>> GetLatest(const DecodeBounds& bounds = {});

inline constexpr size_t kQuotedBodyLimit = size_t{64} << 10;

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_EXCHANGE_H_
