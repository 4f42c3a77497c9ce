#include "quote/json.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/utf8.h"

namespace quorvane::quote {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character as it appears in a syntax error: itself when printable ASCII, else \xNN.
std::string Quoted(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 0x20 && b < 0x7f) return std::string("'") + c + "'";
  char hex[8];
  std::snprintf(hex, sizeof hex, "'\\x%02x'", b);
  return hex;
}

bool IsHighSurrogate(int c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(int c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The value of the four hex digits at `i`, or -1.
int Hex4(std::string_view s, size_t i) {
  if (i + 4 > s.size()) return -1;
  int v = 0;
  for (size_t k = 0; k < 4; ++k) {
    const int d = HexValue(s[i + k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

}  // namespace

std::string_view JsonKindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::kNull:
      return "null";
    case JsonKind::kBool:
      return "bool";
    case JsonKind::kNumber:
      return "number";
    case JsonKind::kString:
      return "string";
    case JsonKind::kArray:
      return "array";
    case JsonKind::kObject:
      return "object";
  }
  return "value";
}

bool JsonKeyMatches(std::string_view key, std::string_view name) {
  size_t i = 0, j = 0;
  for (; i < key.size() && j < name.size(); ++j) {
    const char want = AsciiToLower(name[j]);
    if (static_cast<unsigned char>(key[i]) < 0x80) {
      if (AsciiToLower(key[i]) != want) return false;
      i += 1;
    } else if (want == 's' && key.substr(i, 2) == "\xC5\xBF") {
      i += 2;
    } else if (want == 'k' && key.substr(i, 3) == "\xE2\x84\xAA") {
      i += 3;
    } else {
      return false;
    }
  }
  return i == key.size() && j == name.size();
}

namespace {

// How many bytes the reader goes between two counts on its pace (the pace itself looks at the
// clock far less often).
constexpr size_t kCountEvery = 4096;

// The position of the quote that closes the string whose text starts at `pos` (or the end):
// the next quote that no backslash escapes. Found a window at a time with memchr, each window
// counted on `pace`; npos once the pace is late.
size_t StringEnd(std::string_view text, size_t pos, Pace& pace) {
  while (pos < text.size()) {
    const size_t window = std::min(text.size() - pos, kPaceStride);
    const void* found = std::memchr(text.data() + pos, '"', window);
    if (found == nullptr) {
      pos += window;
      if (pace.Spend(window)) return std::string_view::npos;
      continue;
    }
    const auto quote = static_cast<size_t>(static_cast<const char*>(found) - text.data());
    if (pace.Spend(quote + 1 - pos)) return std::string_view::npos;
    size_t backslashes = 0;
    while (backslashes < quote && text[quote - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return quote;
    pos = quote + 1;
  }
  return text.size();
}

}  // namespace

void JsonReader::Fail(std::string_view context) {
  if (failed()) return;
  if (AtEnd()) {
    error_.Update(Error(ErrorKind::kDecode, "json: unexpected end of input"));
  } else {
    std::string text = "json: invalid character ";
    text += Quoted(text_[pos_]);
    if (!context.empty()) text.append(" ").append(context);
    text.append(" at offset ").append(std::to_string(pos_));
    error_.Update(Error(ErrorKind::kDecode, std::move(text)));
  }
  text_ = text_.substr(0, pos_);  // every loop ends here
}

void JsonReader::Paced() {
  if (failed()) return;
  const bool late = pace_.Spend(pos_ - paced_to_);
  paced_to_ = pos_;
  if (!late) return;
  error_.Update(pace_.deadline()->Late());
  text_ = text_.substr(0, pos_);
}

void JsonReader::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) {
    if (++pos_ - paced_to_ >= kCountEvery) Paced();
  }
}

JsonKind JsonReader::Peek() {
  SkipSpace();
  if (failed()) return JsonKind::kNull;
  if (AtEnd()) {
    Fail("");
    return JsonKind::kNull;
  }
  const char c = text_[pos_];
  switch (c) {
    case '{':
      return JsonKind::kObject;
    case '[':
      return JsonKind::kArray;
    case '"':
      return JsonKind::kString;
    case 't':
    case 'f':
      return JsonKind::kBool;
    case 'n':
      return JsonKind::kNull;
    default:
      if (c == '-' || IsDigit(c)) return JsonKind::kNumber;
      Fail("looking for beginning of value");
      return JsonKind::kNull;
  }
}

void JsonReader::SkipValue() {
  std::string open;  // the unclosed '{' and '[', innermost last
  for (;;) {
    const JsonKind kind = Peek();
    if (failed()) return;
    if (kind == JsonKind::kObject || kind == JsonKind::kArray) {
      const char c = text_[pos_++];
      const char close = c == '{' ? '}' : ']';
      SkipSpace();
      if (!AtEnd() && text_[pos_] == close) {
        ++pos_;
      } else {
        open.push_back(c);
        if (c == '{') {
          std::string key;
          if (!MemberKey(&key)) return;
        }
        continue;
      }
    } else if (kind == JsonKind::kString) {
      (void)String(nullptr, 0);
    } else if (kind == JsonKind::kNumber) {
      Number();
    } else if (kind == JsonKind::kBool) {
      Literal(text_[pos_] == 't' ? "true" : "false");
    } else {
      Literal("null");
    }
    // After a value: close what ends here, until an item follows or nothing is open.
    for (;;) {
      if (failed() || open.empty()) return;
      const bool in_object = open.back() == '{';
      SkipSpace();
      if (AtEnd()) return Fail("");
      const char c = text_[pos_];
      if (c == (in_object ? '}' : ']')) {
        ++pos_;
        open.pop_back();
        continue;
      }
      if (c != ',') return Fail(in_object ? "after object key:value pair" : "after array element");
      ++pos_;
      SkipSpace();
      if (in_object) {
        std::string key;
        if (!MemberKey(&key)) return;
      }
      break;
    }
  }
}

std::string JsonReader::ReadString(size_t keep, bool* whole) {
  std::string out;
  SkipSpace();
  if (failed() || AtEnd() || text_[pos_] != '"') {
    Fail("");
    if (whole != nullptr) *whole = true;
    return out;
  }
  // A long string gets room at once for the longest it can become (an ill-formed byte grows to
  // the three bytes of U+FFFD), up to what is kept, so that it is never copied while it grows;
  // room never written to takes no memory.
  if (const size_t end = StringEnd(text_, pos_ + 1, pace_); end != std::string_view::npos) {
    if (const size_t span = end - pos_ - 1; span > 4096) {
      out.reserve(std::min(3 * span, keep == std::string::npos ? keep : keep + 4));
    }
  }
  const bool kept = String(&out, keep);
  if (whole != nullptr) *whole = kept;
  return out;
}

bool JsonReader::String(std::string* out, size_t keep) {
  ++pos_;  // the opening quote
  bool kept = true;
  for (;;) {
    if (pos_ - paced_to_ >= kCountEvery) Paced();
    if (AtEnd()) {
      Fail("");
      return kept;
    }
    const char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      return kept;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      Fail("in string literal");
      return kept;
    }
    std::string* to = kept ? out : nullptr;
    if (to == nullptr && c != '\\') {
      // Text that is not kept needs no decoding: only its end, escapes and controls matter.
      const size_t stop = std::min(text_.size(), pos_ + kCountEvery);
      while (pos_ < stop && text_[pos_] != '"' && text_[pos_] != '\\' &&
             static_cast<unsigned char>(text_[pos_]) >= 0x20) {
        ++pos_;
      }
      continue;
    }
    if (byte >= 0x80) {
      // A byte from 0x80 up starts a sequence of two or more bytes, or is ill-formed (size 1).
      const DecodedRune d = DecodeRune(text_, pos_);
      const size_t size = d.size > 1 ? static_cast<size_t>(d.size) : 1;
      if (to != nullptr) {
        if (size > 1) {
          to->append(text_.substr(pos_, size));
        } else {
          AppendUtf8(*to, kReplacementChar);
        }
      }
      pos_ += size;
    } else if (c != '\\') {
      if (to != nullptr) *to += c;
      ++pos_;
    } else {
      ++pos_;
      if (AtEnd()) {
        Fail("");
        return kept;
      }
      ReadEscape(to);
    }
    if (to != nullptr && to->size() > keep) kept = false;
  }
}

void JsonReader::ReadEscape(std::string* out) {
  const char e = text_[pos_];
  if (e == 'u') {
    ++pos_;
    for (size_t i = 0; i < 4; ++i) {
      if (pos_ + i >= text_.size() || HexValue(text_[pos_ + i]) < 0) {
        pos_ += i;
        return Fail("in \\u hexadecimal character escape");
      }
    }
    return ReadUnicodeEscape(out);
  }
  if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
    return Fail("in string escape code");
  }
  ++pos_;
  if (out == nullptr) return;
  switch (e) {
    case 'b':
      *out += '\b';
      break;
    case 'f':
      *out += '\f';
      break;
    case 'n':
      *out += '\n';
      break;
    case 'r':
      *out += '\r';
      break;
    case 't':
      *out += '\t';
      break;
    default:  // '"', '\\' and '/' stand for themselves
      *out += e;
  }
}

void JsonReader::ReadUnicodeEscape(std::string* out) {
  const int unit = Hex4(text_, pos_);
  pos_ += 4;
  char32_t rune = static_cast<char32_t>(unit);
  if (IsHighSurrogate(unit)) {
    // Only an immediately following low surrogate completes the pair; anything else leaves this
    // one unpaired and is read on its own.
    const int low = text_.substr(pos_, 2) == "\\u" ? Hex4(text_, pos_ + 2) : -1;
    if (IsLowSurrogate(low)) {
      rune = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
             (static_cast<char32_t>(low) - 0xDC00);
      pos_ += 6;
    } else {
      rune = kReplacementChar;
    }
  } else if (IsLowSurrogate(unit)) {
    rune = kReplacementChar;
  }
  if (out != nullptr) AppendUtf8(*out, rune);
}

void JsonReader::Digits(std::string_view context) {
  if (AtEnd() || !IsDigit(text_[pos_])) return Fail(context);
  while (!AtEnd() && IsDigit(text_[pos_])) {
    if (++pos_ - paced_to_ >= kCountEvery) Paced();
  }
}

void JsonReader::Number() {
  if (text_[pos_] == '-') ++pos_;
  if (!AtEnd() && text_[pos_] == '0') {
    ++pos_;
  } else {
    Digits("in numeric literal");
  }
  if (!failed() && !AtEnd() && text_[pos_] == '.') {
    ++pos_;
    Digits("after decimal point in numeric literal");
  }
  if (!failed() && !AtEnd() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    if (!AtEnd() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    Digits("in exponent of numeric literal");
  }
}

void JsonReader::Literal(std::string_view word) {
  for (char want : word) {
    if (AtEnd() || text_[pos_] != want) return Fail("in literal " + std::string(word));
    ++pos_;
  }
}

std::string_view JsonReader::ReadNumber() {
  SkipSpace();
  if (failed()) return {};
  const size_t start = pos_;
  Number();
  return text_.substr(start, pos_ - start);
}

void JsonReader::EnterObject() {
  SkipSpace();
  if (failed() || AtEnd()) return;
  ++pos_;
  first_ = true;
}

void JsonReader::EnterArray() { EnterObject(); }

bool JsonReader::NextItem(char close, std::string_view after_item) {
  SkipSpace();
  if (failed()) return false;
  if (first_) {
    first_ = false;
    if (!AtEnd() && text_[pos_] == close) {
      ++pos_;
      return false;
    }
    return true;
  }
  if (AtEnd()) {
    Fail("");
    return false;
  }
  if (text_[pos_] == close) {
    ++pos_;
    return false;
  }
  if (text_[pos_] != ',') {
    Fail(after_item);
    return false;
  }
  ++pos_;
  SkipSpace();
  return !failed();
}

bool JsonReader::MemberKey(std::string* key) {
  if (AtEnd() || text_[pos_] != '"') {
    Fail("looking for beginning of object key string");
    return false;
  }
  // No field's name is longer than this, even with its letters in their longest other forms: a
  // longer key is kept as "", which matches no field, and a hostile key costs no memory.
  constexpr size_t kLongestName = 64;
  key->clear();
  if (!String(key, kLongestName)) key->clear();
  SkipSpace();
  if (AtEnd() || text_[pos_] != ':') {
    Fail("after object key");
    return false;
  }
  ++pos_;
  SkipSpace();
  return !failed();
}

bool JsonReader::NextMember(std::string* key) {
  if (!NextItem('}', "after object key:value pair")) return false;
  return MemberKey(key);
}

bool JsonReader::NextElement() { return NextItem(']', "after array element"); }

Status JsonReader::Finish() {
  SkipSpace();
  if (!failed() && !AtEnd()) Fail("after top-level value");
  return error_;
}

}  // namespace quorvane::quote
