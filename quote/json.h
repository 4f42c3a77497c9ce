// A small JSON (RFC 8259) scanner for the rate service's reply.
//
// Written by hand because the reply must be read leniently where the packaged decoders are
// strict: invalid UTF-8 and unpaired surrogates inside strings become U+FFFD instead of failing,
// and keys match field names regardless of letter case. The syntax itself is checked strictly.
//
// Use: `CheckJsonSyntax` first; a `JsonReader` then walks the checked text value by value.
#ifndef QUORVANE_QUOTE_JSON_H_
#define QUORVANE_QUOTE_JSON_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/error.h"

namespace quorvane::quote {

// Fails unless `text` is exactly one JSON value with optional white space (blank, tab, carriage
// return, line feed) around it. Nesting depth is not limited: the check uses no recursion.
Status CheckJsonSyntax(std::string_view text);

enum class JsonKind { kNull, kBool, kNumber, kString, kArray, kObject };

// "null", "bool", "number", "string", "array", "object": for error texts.
std::string_view JsonKindName(JsonKind kind);

// True when `key` equals the ASCII `name` ignoring letter case, including the two non-ASCII
// letters whose case folds onto ASCII ones (U+017F long s, U+212A Kelvin sign).
bool JsonKeyMatches(std::string_view key, std::string_view name);

// Walks a text that `CheckJsonSyntax` accepted. Every read expects the value kind that `Peek`
// reported; on any other text it stays within bounds but its results mean nothing.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The kind of the next value.
  JsonKind Peek();

  // Skips the next value, however deeply nested.
  void SkipValue();

  // The next string with escapes decoded; invalid UTF-8 bytes and unpaired surrogates each
  // become U+FFFD.
  std::string ReadString();

  // The next number's literal text, unconverted.
  std::string_view ReadNumber();

  // Consumes "{" / "[".
  void EnterObject();
  void EnterArray();

  // Moves to the next member, storing its decoded key and consuming the ":". False (with the
  // closing "}" consumed) when the object has no more members.
  bool NextMember(std::string* key);

  // Moves to the next element. False (with the closing "]" consumed) when there is none left.
  bool NextElement();

 private:
  // Steps past a "," before the next item; false (with `close` consumed) at the end.
  bool NextItem(char close);
  void SkipSpace();
  void SkipString();
  // The character of the escape that starts at pos_ (past its backslash), appended to `out`.
  void ReadEscape(std::string& out);
  // The code point of a \u escape (pos_ at its four hex digits, a surrogate pair taking the
  // next escape too), appended to `out`; a malformed one appends nothing.
  void ReadUnicodeEscape(std::string& out);

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_JSON_H_
