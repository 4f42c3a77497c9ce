#include "quote/json.h"

#include <cstdio>
#include <string>
#include <utility>

#include "base/ascii.h"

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
    if (AtEnd()) return Error("json: unexpected end of input");
    std::string text = "json: invalid character ";
    text += Quoted(t_[pos_]);
    if (!context.empty()) text.append(" ").append(context);
    text.append(" at offset ").append(std::to_string(pos_));
    return Error(std::move(text));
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

// Length of the well-formed UTF-8 sequence at `i`, or 0 when the byte there starts none.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 == 0xE0) {
    len = 3, lo = 0xA0;  // no overlong forms
  } else if (b0 == 0xED) {
    len = 3, hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xE1 && b0 <= 0xEF) {
    len = 3;
  } else if (b0 == 0xF0) {
    len = 4, lo = 0x90;
  } else if (b0 >= 0xF1 && b0 <= 0xF3) {
    len = 4;
  } else if (b0 == 0xF4) {
    len = 4, hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  if (b1 < lo || b1 > hi) return 0;
  for (size_t k = 2; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return len;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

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
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      break;
    }
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (const size_t len = Utf8SequenceLength(text_, pos_)) {
        out.append(text_.substr(pos_, len));
        pos_ += len;
      } else {
        AppendUtf8(out, kReplacement);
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
      case 'u': {
        int unit = Hex4(text_, pos_);
        if (unit < 0) break;
        pos_ += 4;
        char32_t rune = static_cast<char32_t>(unit);
        if (IsHighSurrogate(unit)) {
          // Only an immediately following low surrogate completes the pair; anything else
          // leaves this one unpaired and is read on its own.
          const int low = text_.substr(pos_, 2) == "\\u" ? Hex4(text_, pos_ + 2) : -1;
          if (IsLowSurrogate(low)) {
            rune = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                   (static_cast<char32_t>(low) - 0xDC00);
            pos_ += 6;
          } else {
            rune = kReplacement;
          }
        } else if (IsLowSurrogate(unit)) {
          rune = kReplacement;
        }
        AppendUtf8(out, rune);
        break;
      }
      default:  // '"', '\\' and '/' stand for themselves
        out += e;
    }
  }
  return out;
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

bool JsonReader::NextMember(std::string* key) {
  SkipSpace();
  if (pos_ >= text_.size()) return false;
  if (text_[pos_] == '}') {
    ++pos_;
    return false;
  }
  if (text_[pos_] == ',') ++pos_;
  *key = ReadString();
  SkipSpace();
  if (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
  return true;
}

bool JsonReader::NextElement() {
  SkipSpace();
  if (pos_ >= text_.size()) return false;
  if (text_[pos_] == ']') {
    ++pos_;
    return false;
  }
  if (text_[pos_] == ',') ++pos_;
  return true;
}

}  // namespace quorvane::quote
