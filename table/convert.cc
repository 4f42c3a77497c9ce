#include "table/convert.h"

#include <cmath>

namespace quorvane::table::internal {

namespace {

// Shortest round-trip text in fixed notation. A double can need a few hundred digits (1e300, the
// smallest subnormals), a long double a few thousand, so the buffer grows until it fits.
template <typename F>
std::string Fixed(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  std::string out(64, '\0');
  for (;;) {
    const auto res =
        std::to_chars(out.data(), out.data() + out.size(), v, std::chars_format::fixed);
    if (res.ec == std::errc()) {
      out.resize(static_cast<size_t>(res.ptr - out.data()));
      return out;
    }
    out.resize(out.size() * 4);
  }
}

}  // namespace

std::string FormatFloat(double v) { return Fixed(v); }
std::string FormatFloat(float v) { return Fixed(v); }
std::string FormatFloat(long double v) { return Fixed(v); }

std::string ReadPrefix(std::istream& in) {
  constexpr std::streamsize kLimit = 512;
  std::string out(kLimit, '\0');
  in.read(out.data(), kLimit);
  const std::streamsize got = in.gcount();
  if (in.bad()) return "[reader error: read failed]";
  out.resize(static_cast<size_t>(got));
  if (got == kLimit) out += "…";
  return out;
}

}  // namespace quorvane::table::internal
