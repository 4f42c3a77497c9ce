/*
 * Measures text by grapheme cluster and holds the switches for that mode. GraphemeWidth strips
 * escape sequences, then repeatedly asks GraphemeClusterSize for the next cluster and adds up what
 * ClusterColumns gives. A cluster's end is found in one forward pass: Run keeps the context the
 * rules need, and a code point is tested with Joins before Take adds it. The mode is a
 * process-wide flag or a per-thread count of live scopes; GraphemeWidth itself consults neither.
 */
#include "table/width/grapheme.h"

#include <atomic>

#include "base/internal/grapheme_data.h"
#include "base/utf8.h"
#include "table/width/escape.h"
#include "table/width/internal/measure_width.h"

namespace quorvane::table::width {

namespace {

using namespace grapheme_data;

std::atomic<bool> processMode{false};
// A count rather than a flag, so that ending an inner scope leaves an outer one in force.
thread_local int scopes = 0;

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

// Values above kMaxRune get no properties instead of reaching the table lookup.
uint8_t Props(char32_t r) { return r > kMaxRune ? 0 : PropertiesOf(r); }
GraphemeBreak BreakOf(uint8_t p) { return static_cast<GraphemeBreak>(p & kBreakMask); }
ConjunctBreak ConjunctOf(uint8_t p) {
  return static_cast<ConjunctBreak>((p >> kConjunctShift) & kConjunctMask);
}
bool IsPictographic(uint8_t p) { return (p & kExtendedPictographicBit) != 0; }
bool IsKeycapBase(char32_t r) { return (r >= '0' && r <= '9') || r == '#' || r == '*'; }

// What the segmentation rules need to remember of the cluster read so far.
struct Run {
  GraphemeBreak prev = kOther;
  int regionalIndicators = 0;  // in a row, ending at prev
  bool pictographic = false;   // the text ends in Extended_Pictographic Extend*
  bool pictographicZwj = false;  // ... followed by one ZWJ, ending at prev
  int conjunct = 0;  // 0 none; 1 after a consonant [Extend Linker]*; 2 and a linker among them

  void Take(uint8_t p) {
    const GraphemeBreak b = BreakOf(p);
    regionalIndicators = b == kRegionalIndicator ? regionalIndicators + 1 : 0;
    // Set before pictographic is updated, since it needs the state before this ZWJ. For emoji,
    // ZWJ, emoji: the first sets pictographic, the ZWJ clears it and sets pictographicZwj, and
    // Joins then accepts the second emoji.
    pictographicZwj = b == kZWJ && pictographic;
    pictographic = IsPictographic(p) || (pictographic && b == kExtend);
    // A conjunct extender leaves the state as it is, so marks may stand between consonant and
    // linker; a code point of no conjunct class ends it.
    const ConjunctBreak c = ConjunctOf(p);
    if (c == kConjunctConsonant) {
      conjunct = 1;
    } else if (conjunct > 0 && c == kConjunctLinker) {
      conjunct = 2;
    } else if (conjunct > 0 && c != kConjunctExtend) {
      conjunct = 0;
    }
    prev = b;
  }

  // True when no cluster boundary falls before a code point with properties `p`.
  bool Joins(uint8_t p) const {
    const GraphemeBreak next = BreakOf(p);
    if (prev == kCR && next == kLF) return true;
    // Tested before the Extend rule below, so a combining mark after a line feed starts its own
    // cluster.
    if (prev == kControl || prev == kCR || prev == kLF) return false;
    if (next == kControl || next == kCR || next == kLF) return false;
    if (prev == kL && (next == kL || next == kV || next == kLV || next == kLVT)) return true;
    if ((prev == kLV || prev == kV) && (next == kV || next == kT)) return true;
    if ((prev == kLVT || prev == kT) && next == kT) return true;
    if (next == kExtend || next == kZWJ || next == kSpacingMark || prev == kPrepend) return true;
    if (conjunct == 2 && ConjunctOf(p) == kConjunctConsonant) return true;
    if (pictographicZwj && IsPictographic(p)) return true;
    // With one indicator read, the second joins; with two, the third does not, so four in a row
    // give two flags.
    if (next == kRegionalIndicator && regionalIndicators % 2 == 1) return true;
    return false;
  }
};

// The columns of one cluster (see grapheme.h).
int ClusterColumns(std::string_view c, bool eastAsian, bool narrowBoxDrawing) {
  const DecodedRune first = DecodeRune(c, 0);
  const int own = internal::codePointWidth(first.rune, eastAsian, narrowBoxDrawing);
  if (static_cast<size_t>(first.size) >= c.size()) return own;
  const char32_t second = DecodeRune(c, static_cast<size_t>(first.size)).rune;
  const uint8_t p = Props(first.rune);
  if (BreakOf(p) == kRegionalIndicator) return 2;  // a flag
  const bool emojiBase = IsPictographic(p) || IsKeycapBase(first.rune);
  if (!emojiBase) return own;
  bool joined = false, keycap = false;
  for (size_t pos = 0; pos < c.size();) {
    const DecodedRune d = DecodeRune(c, pos);
    joined |= d.rune == kZeroWidthJoiner;
    keycap |= d.rune == kKeycap;
    pos += static_cast<size_t>(d.size);
  }
  // The order decides mixed sequences: 1, U+FE0E, U+20E3 takes 2 columns here, before the text
  // presentation test could give 1.
  if (keycap && IsKeycapBase(first.rune)) return 2;
  if (joined && IsPictographic(p)) return 2;
  if (second == kEmojiPresentation) return 2;
  if (second == kTextPresentation) return 1;
  return own;
}

}  // namespace

void SetGraphemeMode(bool on) { processMode.store(on, std::memory_order_relaxed); }
bool GraphemeMode() { return processMode.load(std::memory_order_relaxed); }

ScopedGraphemeMode::ScopedGraphemeMode(bool on) : on_(on) {
  if (on_) ++scopes;
}
ScopedGraphemeMode::~ScopedGraphemeMode() {
  if (on_) --scopes;
}

bool GraphemeModeActive() { return GraphemeMode() || scopes > 0; }

size_t GraphemeClusterSize(std::string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  const DecodedRune first = DecodeRune(s, pos);
  Run run;
  // Nothing before pos is looked at, so pos must be a cluster boundary: starting at the second
  // indicator of a flag would pair it with the first of the next flag.
  run.Take(Props(first.rune));
  size_t end = pos + static_cast<size_t>(first.size);
  while (end < s.size()) {
    const DecodedRune d = DecodeRune(s, end);
    const uint8_t p = Props(d.rune);
    if (!run.Joins(p)) break;
    run.Take(p);
    end += static_cast<size_t>(d.size);
  }
  return end - pos;
}

int GraphemeWidth(std::string_view s, bool eastAsian, bool narrowBoxDrawing) {
  // Declared outside the block because s becomes a view of it. Stripping precedes segmentation, as
  // ESC is a control character and would split a cluster.
  std::string stripped;
  if (s.find('\x1b') != std::string_view::npos) {
    stripped = strip(s);
    s = stripped;
  }
  int width = 0;
  for (size_t pos = 0; pos < s.size();) {
    const size_t n = GraphemeClusterSize(s, pos);
    width += ClusterColumns(s.substr(pos, n), eastAsian, narrowBoxDrawing);
    pos += n;
  }
  return width;
}

}  // namespace quorvane::table::width
