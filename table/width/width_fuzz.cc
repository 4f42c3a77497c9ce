// The width functions' promises on arbitrary text: a truncated text fits its width, every
// wrapped line fits the limit it was wrapped to, and wrapping loses no word.
//
// Input: two bytes choose the width (0 to 299), the rest is the text. Text with ESC is
// left out: a cut keeps every ESC-introduced run whole, by design, while measuring strips only
// well-formed sequences, so on a malformed one ("\x1b[\x83 x") the two disagree. Text from the
// rate service never holds ESC (TerminalSafe replaces it). Likewise ill-formed UTF-8 and control
// bytes are left out: a lone control byte measures 1 (the single-byte rule) but 0 inside longer
// text, so a word measured alone and the line it joins disagree. Cells reach the wrapper without
// them (TerminalSafe replaces ill-formed bytes and controls; tabs are expanded and line feeds
// split lines before wrapping).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/testing/well_formed_utf8.h"
#include "table/width/truncate.h"
#include "table/width/width.h"
#include "table/width/wrap.h"

namespace {

namespace width = quorvane::table::width;

void Require(bool holds) {
  if (!holds) std::abort();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(" ");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int n = (data[0] << 8 | data[1]) % 300;
  const std::string_view s(reinterpret_cast<const char*>(data + 2), size - 2);
  if (s.find('\x1b') != std::string_view::npos) return 0;
  if (!quorvane::testing::IsWellFormedUtf8(s)) return 0;
  for (const char c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') return 0;
  }

  Require(width::Width(width::Truncate(s, n)) <= n);
  if (n >= width::Width("…")) Require(width::Width(width::Truncate(s, n, "…")) <= n);

  if (n >= 1) {
    const width::Wrapped wrapped = width::WrapString(s, n);
    Require(!wrapped.lines.empty() && wrapped.limit >= n);
    // A word wider than `n` raises the limit. An overlong line costs more than the penalty;
    // the same words packed greedily fit and, since every two neighbouring lines then hold
    // over `limit` columns between them, cost at most 2 * (limit - 1)^2. So up to
    // kMaxHeldLimit no line is overlong; above it the wrapper may, by design, prefer an
    // overlong line to two very ragged ones.
    constexpr int kMaxHeldLimit = 224;
    static_assert(2 * (kMaxHeldLimit - 1) * (kMaxHeldLimit - 1) < width::kOverflowPenalty);
    if (wrapped.limit <= kMaxHeldLimit) {
      for (const std::string& line : wrapped.lines) Require(width::Width(line) <= wrapped.limit);
    }
    Require(width::SplitWords(Joined(wrapped.lines)) == width::SplitWords(s));
  }
  return 0;
}
