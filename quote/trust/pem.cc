#include "quote/trust/pem.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quorvane::quote::trust {
namespace {

constexpr std::string_view kBegin = "-----BEGIN ";
constexpr std::string_view kEnd = "-----END ";
constexpr std::string_view kDashes = "-----";

// One line of `text` starting at `pos`, without its line ending; `next` is where the following
// line starts (text.size() at the end).
struct Line {
  std::string_view text;
  size_t next;
};

Line LineAt(std::string_view text, size_t pos) {
  size_t nl = text.find('\n', pos);
  size_t stop = nl == std::string_view::npos ? text.size() : nl;
  std::string_view line = text.substr(pos, stop - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return {line, nl == std::string_view::npos ? text.size() : nl + 1};
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The type named by a "-----BEGIN <type>-----" line, if `line` is one.
std::optional<std::string_view> BeginType(std::string_view line) {
  line = TrimRight(line);
  if (!line.starts_with(kBegin) || !line.ends_with(kDashes)) return std::nullopt;
  if (line.size() < kBegin.size() + kDashes.size()) return std::nullopt;
  return line.substr(kBegin.size(), line.size() - kBegin.size() - kDashes.size());
}

bool IsEndLine(std::string_view line, std::string_view type) {
  line = TrimRight(line);
  return line.size() == kEnd.size() + type.size() + kDashes.size() && line.starts_with(kEnd) &&
         line.substr(kEnd.size(), type.size()) == type && line.ends_with(kDashes);
}

constexpr std::array<int8_t, 256> kBase64Values = [] {
  std::array<int8_t, 256> v{};
  v.fill(-1);
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < kAlphabet.size(); ++i) {
    v[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);  // i < 64
  }
  return v;
}();

// Standard padded Base64; blanks, tabs and line breaks between characters are ignored.
std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string out;
  uint32_t acc = 0;
  int count = 0;    // characters in the current group of four
  int padding = 0;  // '=' seen in the current group
  bool done = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (done) return std::nullopt;  // data after the padded final group
    if (c == '=') {
      if (count < 2) return std::nullopt;
      ++padding;
      acc <<= 6;
    } else {
      int8_t value = kBase64Values[static_cast<uint8_t>(c)];
      if (value < 0 || padding > 0) return std::nullopt;
      acc = acc << 6 | static_cast<uint32_t>(value);
    }
    if (++count == 4) {
      out.push_back(static_cast<char>(acc >> 16));
      if (padding < 2) out.push_back(static_cast<char>(acc >> 8 & 0xff));
      if (padding < 1) out.push_back(static_cast<char>(acc & 0xff));
      done = padding > 0;
      acc = 0;
      count = 0;
      padding = 0;
    }
  }
  if (count != 0) return std::nullopt;
  return out;
}

}  // namespace

std::vector<PemBlock> ScanPem(std::string_view text) {
  std::vector<PemBlock> blocks;
  size_t pos = 0;
  while (pos < text.size()) {
    Line begin = LineAt(text, pos);
    pos = begin.next;  // a damaged block is skipped from just after its begin line
    std::optional<std::string_view> type = BeginType(begin.text);
    if (!type) continue;

    PemBlock block;
    block.type = std::string(*type);
    size_t cursor = begin.next;
    while (cursor < text.size()) {
      Line line = LineAt(text, cursor);
      if (line.text.find(':') == std::string_view::npos) break;
      block.has_headers = true;
      cursor = line.next;
    }
    size_t body_start = cursor;
    std::optional<size_t> body_end;
    size_t after = cursor;
    while (cursor < text.size()) {
      Line line = LineAt(text, cursor);
      if (IsEndLine(line.text, *type)) {
        body_end = cursor;
        after = line.next;
        break;
      }
      cursor = line.next;
    }
    if (!body_end) continue;
    std::optional<std::string> bytes =
        DecodeBase64(text.substr(body_start, *body_end - body_start));
    if (!bytes) continue;
    block.bytes = std::move(*bytes);
    blocks.push_back(std::move(block));
    pos = after;
  }
  return blocks;
}

}  // namespace quorvane::quote::trust
