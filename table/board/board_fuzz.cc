// Takes reply bytes the whole way the tool does after the fetch: decoded, composed into the
// board and drawn into memory. Run with an RSS and a per-input time limit
// (testdata/board_fuzz.options), so that a reply whose table grows far past its size fails.
// Besides the sanitizers' checks: a refused table writes nothing, and a drawn one is
// well-formed UTF-8 with no terminal control in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "base/testing/well_formed_utf8.h"
#include "quote/latest.h"
#include "table/board/board.h"

namespace {

// C0 controls other than LF, DEL, and the C1 controls (U+0080 to U+009F, C2 80 to C2 9F).
bool HasTerminalControl(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
    if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  quorvane::Result<quorvane::quote::GetLatestBody> got = quorvane::quote::DecodeLatestBody(body);
  if (!got.ok() || got->Code != 0) return 0;
  auto out = std::make_shared<quorvane::table::render::BufferWriter>();
  const quorvane::Status printed = quorvane::table::board::PrintTable(std::move(got->Data), out);
  if (!printed.ok()) {
    if (printed.error().kind() == quorvane::ErrorKind::kWrite) std::abort();  // memory takes all
    if (!out->str().empty()) std::abort();
    return 0;
  }
  // The limit counts content lines at their columns; border lines and characters of more bytes
  // than columns add to that, but only a few times over, never by the table's own growth.
  if (out->str().size() > 6 * quorvane::table::board::kMaxTableBytes + 4 * size) std::abort();
  if (!quorvane::testing::IsWellFormedUtf8(out->str()) || HasTerminalControl(out->str())) {
    std::abort();
  }
  return 0;
}
