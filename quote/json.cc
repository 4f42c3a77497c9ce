#include "quote/json.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/utf8.h"

namespace quorvane::quote {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The position of the quote that closes the string whose text starts at `pos` (or the end).
size_t StringEnd(std::string_view text, size_t pos) {
  while (pos < text.size() && text[pos] != '"') pos += text[pos] == '\\' ? 2 : 1;
  return std::min(pos, text.size());
}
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

// Strict syntax check without recursion, so hostile nesting cannot exhaust the stack.
class SyntaxChecker {
 public:
  explicit SyntaxChecker(std::string_view text) : t_(text) {}

  Status Run() {
    bool need_value = true;
    SkipSpace();
    for (;;) {
      if (need_value) {
        if (AtEnd()) return Fail("looking for beginning of value");
        const char c = t_[pos_];
        if (c == '{' || c == '[') {
          ++pos_;
          SkipSpace();
          const char close = c == '{' ? '}' : ']';
          if (!AtEnd() && t_[pos_] == close) {
            ++pos_;
          } else {
            open_.push_back(c);
            if (c == '{') {
              if (Status s = Key(); !s.ok()) return s;
            }
            continue;
          }
        } else if (Status s = Scalar(c); !s.ok()) {
          return s;
        }
        need_value = false;
      }

      SkipSpace();
      if (open_.empty()) {
        if (AtEnd()) return OkStatus();
        return Fail("after top-level value");
      }
      const bool in_object = open_.back() == '{';
      if (AtEnd()) return Fail("");
      const char c = t_[pos_];
      if (c == ',') {
        ++pos_;
        SkipSpace();
        if (in_object) {
          if (Status s = Key(); !s.ok()) return s;
        }
        need_value = true;
      } else if (c == (in_object ? '}' : ']')) {
        ++pos_;
        open_.pop_back();
      } else {
        return Fail(in_object ? "after object key:value pair" : "after array element");
      }
    }
  }

 private:
  bool AtEnd() const { return pos_ >= t_.size(); }

  void SkipSpace() {
    while (!AtEnd() && IsSpace(t_[pos_])) ++pos_;
  }

  Error Fail(std::string_view context) const {
    if (AtEnd()) return Error(ErrorKind::kDecode, "json: unexpected end of input");
    std::string text = "json: invalid character ";
    text += Quoted(t_[pos_]);
    if (!context.empty()) text.append(" ").append(context);
    text.append(" at offset ").append(std::to_string(pos_));
    return Error(ErrorKind::kDecode, std::move(text));
  }

  // A member's key and its colon, leaving the position at the value.
  Status Key() {
    if (AtEnd() || t_[pos_] != '"') return Fail("looking for beginning of object key string");
    if (Status s = String(); !s.ok()) return s;
    SkipSpace();
    if (AtEnd() || t_[pos_] != ':') return Fail("after object key");
    ++pos_;
    SkipSpace();
    return OkStatus();
  }

  Status Scalar(char c) {
    if (c == '"') return String();
    if (c == '-' || IsDigit(c)) return Number();
    if (c == 't') return Literal("true");
    if (c == 'f') return Literal("false");
    if (c == 'n') return Literal("null");
    return Fail("looking for beginning of value");
  }

  // Any byte from 0x20 up is allowed raw; bad UTF-8 is the decoder's business, not a syntax error.
  Status String() {
    ++pos_;
    for (;;) {
      if (AtEnd()) return Fail("");
      const char c = t_[pos_];
      if (c == '"') {
        ++pos_;
        return OkStatus();
      }
      if (static_cast<unsigned char>(c) < 0x20) return Fail("in string literal");
      ++pos_;
      if (c != '\\') continue;
      if (AtEnd()) return Fail("");
      const char e = t_[pos_];
      if (e == 'u') {
        ++pos_;
        for (int i = 0; i < 4; ++i, ++pos_) {
          if (AtEnd() || HexValue(t_[pos_]) < 0) {
            return Fail("in \\u hexadecimal character escape");
          }
        }
      } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
        ++pos_;
      } else {
        return Fail("in string escape code");
      }
    }
  }

  Status Digits(std::string_view context) {
    if (AtEnd() || !IsDigit(t_[pos_])) return Fail(context);
    while (!AtEnd() && IsDigit(t_[pos_])) ++pos_;
    return OkStatus();
  }

  Status Number() {
    if (t_[pos_] == '-') ++pos_;
    if (!AtEnd() && t_[pos_] == '0') {
      ++pos_;
    } else if (Status s = Digits("in numeric literal"); !s.ok()) {
      return s;
    }
    if (!AtEnd() && t_[pos_] == '.') {
      ++pos_;
      if (Status s = Digits("after decimal point in numeric literal"); !s.ok()) return s;
    }
    if (!AtEnd() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
      ++pos_;
      if (!AtEnd() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
      if (Status s = Digits("in exponent of numeric literal"); !s.ok()) return s;
    }
    return OkStatus();
  }

  Status Literal(std::string_view word) {
    for (char want : word) {
      if (AtEnd() || t_[pos_] != want) return Fail("in literal " + std::string(word));
      ++pos_;
    }
    return OkStatus();
  }

  std::string_view t_;
  size_t pos_ = 0;
  std::string open_;  // the unclosed '{' and '[', innermost last
};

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

Status CheckJsonSyntax(std::string_view text) { return SyntaxChecker(text).Run(); }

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

void JsonReader::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

JsonKind JsonReader::Peek() {
  SkipSpace();
  if (pos_ >= text_.size()) return JsonKind::kNull;
  switch (text_[pos_]) {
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
      return JsonKind::kNumber;
  }
}

void JsonReader::SkipString() {
  ++pos_;
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      return;
    }
    pos_ += c == '\\' ? 2 : 1;
  }
  pos_ = text_.size();
}

void JsonReader::SkipValue() {
  const JsonKind kind = Peek();
  if (kind == JsonKind::kString) {
    SkipString();
  } else if (kind == JsonKind::kObject || kind == JsonKind::kArray) {
    // Brackets inside strings are skipped with the strings, so counting the rest is enough.
    size_t depth = 0;
    do {
      const char c = text_[pos_];
      if (c == '"') {
        SkipString();
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      ++pos_;
    } while (depth > 0 && pos_ < text_.size());
  } else {
    while (pos_ < text_.size() &&
           std::string_view(",}] \t\r\n").find(text_[pos_]) == std::string_view::npos) {
      ++pos_;
    }
  }
}

std::string JsonReader::ReadString() {
  SkipSpace();
  ++pos_;  // the opening quote
  std::string out;
  // A long string gets room at once for the longest it can become (an ill-formed byte grows to
  // the three bytes of U+FFFD), so that it is never copied while it grows; room never written
  // to takes no memory.
  if (const size_t span = StringEnd(text_, pos_) - pos_; span > 4096) out.reserve(3 * span);
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      break;
    }
    if (static_cast<unsigned char>(c) >= 0x80) {
      // A byte from 0x80 up starts a sequence of two or more bytes, or is ill-formed (size 1).
      if (const DecodedRune d = DecodeRune(text_, pos_); d.size > 1) {
        out.append(text_.substr(pos_, static_cast<size_t>(d.size)));
        pos_ += static_cast<size_t>(d.size);
      } else {
        AppendUtf8(out, kReplacementChar);
        ++pos_;
      }
      continue;
    }
    ++pos_;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (pos_ >= text_.size()) break;
    ReadEscape(out);
  }
  return out;
}

void JsonReader::ReadEscape(std::string& out) {
  const char e = text_[pos_++];
  switch (e) {
    case 'b':
      out += '\b';
      break;
    case 'f':
      out += '\f';
      break;
    case 'n':
      out += '\n';
      break;
    case 'r':
      out += '\r';
      break;
    case 't':
      out += '\t';
      break;
    case 'u':
      ReadUnicodeEscape(out);
      break;
    default:  // '"', '\\' and '/' stand for themselves
      out += e;
  }
}

void JsonReader::ReadUnicodeEscape(std::string& out) {
  const int unit = Hex4(text_, pos_);
  if (unit < 0) return;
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
  AppendUtf8(out, rune);
}

std::string_view JsonReader::ReadNumber() {
  SkipSpace();
  const size_t start = pos_;
  while (pos_ < text_.size() &&
         std::string_view("+-.eE0123456789").find(text_[pos_]) != std::string_view::npos) {
    ++pos_;
  }
  return text_.substr(start, pos_ - start);
}

void JsonReader::EnterObject() {
  SkipSpace();
  if (pos_ < text_.size()) ++pos_;
}

void JsonReader::EnterArray() { EnterObject(); }

bool JsonReader::NextItem(char close) {
  SkipSpace();
  if (pos_ >= text_.size()) return false;
  if (text_[pos_] == close) {
    ++pos_;
    return false;
  }
  if (text_[pos_] == ',') ++pos_;
  return true;
}

bool JsonReader::NextMember(std::string* key) {
  if (!NextItem('}')) return false;
  *key = ReadString();
  SkipSpace();
  if (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
  return true;
}

bool JsonReader::NextElement() { return NextItem(']'); }

}  // namespace quorvane::quote
