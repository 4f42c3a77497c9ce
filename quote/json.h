// A small JSON (RFC 8259) scanner for the rate service's reply.
//
// Written by hand because the reply must be read leniently where the packaged decoders are
// strict: invalid UTF-8 and unpaired surrogates inside strings become U+FFFD instead of failing,
// and keys match field names regardless of letter case. The syntax itself is checked strictly.
//
// One pass: a `JsonReader` walks the text value by value and checks the syntax as it goes, so
// the text is read once, and it looks at the deadline it is given as it goes.
#ifndef QUORVANE_QUOTE_JSON_H_
#define QUORVANE_QUOTE_JSON_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/deadline.h"
#include "base/error.h"

namespace quorvane::quote {

enum class JsonKind { kNull, kBool, kNumber, kString, kArray, kObject };

// "null", "bool", "number", "string", "array", "object": for error texts.
std::string_view JsonKindName(JsonKind kind);

// True when `key` equals the ASCII `name` ignoring letter case, including the two non-ASCII
// letters whose case folds onto ASCII ones (U+017F long s, U+212A Kelvin sign).
bool JsonKeyMatches(std::string_view key, std::string_view name);

// Walks a text value by value, checking its syntax strictly on the way: the text must be exactly
// one JSON value with optional white space (blank, tab, carriage return, line feed) around it.
// The first syntax error, or the deadline passing, stops the reader: from then on every read
// returns at once and `Finish` returns that error. Syntax errors read "json: unexpected end of
// input" or "json: invalid character 'c' <where> at offset <n>". Nesting depth is not limited:
// nothing recurses.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text, const Deadline* deadline = nullptr)
      : text_(text), pace_(deadline) {}

  // The kind of the next value (kNull once stopped; then `failed()`).
  JsonKind Peek();

  // Skips the next value, however deeply nested, checking it.
  void SkipValue();

  // The next string with escapes decoded; invalid UTF-8 bytes and unpaired surrogates each
  // become U+FFFD. Once more than `keep` bytes are held, the rest is checked but not stored;
  // `*whole` (if given) is set to whether all of it was held.
  std::string ReadString(size_t keep = std::string::npos, bool* whole = nullptr);

  // The next number's literal text, unconverted.
  std::string_view ReadNumber();

  // Consumes "{" / "[".
  void EnterObject();
  void EnterArray();

  // Moves to the next member, storing its decoded key and consuming the ":". False (with the
  // closing "}" consumed) when the object has no more members, or once stopped.
  bool NextMember(std::string* key);

  // Moves to the next element. False (with the closing "]" consumed) when there is none left,
  // or once stopped.
  bool NextElement();

  // After the top-level value: only white space may follow. The first error met, if any.
  Status Finish();

  bool failed() const { return !error_.ok(); }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Stops the reader with a syntax error at the current position.
  void Fail(std::string_view context);
  // Counts the bytes read since the last call; stops the reader once the deadline has passed.
  void Paced();
  // Steps past a "," before the next item; false (with `close` consumed) at the end.
  bool NextItem(char close, std::string_view after_item);
  void SkipSpace();
  // A member's key (pos_ at its quote), its colon and the space after it; false once stopped.
  bool MemberKey(std::string* key);
  // A string from its opening quote, checked; its decoded text appended to `out` until `out`
  // holds more than `keep` bytes (nothing kept when `out` is null). False when some was not kept.
  bool String(std::string* out, size_t keep);
  void Digits(std::string_view context);
  void Number();
  void Literal(std::string_view word);
  // The character of the escape that starts at pos_ (past its backslash), appended to `out`.
  void ReadEscape(std::string* out);
  // The code point of a \u escape (pos_ at its four hex digits, a surrogate pair taking the
  // next escape too), appended to `out`.
  void ReadUnicodeEscape(std::string* out);

  std::string_view text_;
  size_t pos_ = 0;
  Pace pace_;
  size_t paced_to_ = 0;  // where the pace last counted up to
  bool first_ = false;   // at the first item of the container just entered
  // The first failure: reading stops there, and Finish reports it.
  Status error_;
};

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_JSON_H_
