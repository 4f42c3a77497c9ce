#include "table/width/width.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/internal/byte_scan.h"
#include "base/internal/unicode_data.h"
#include "base/system.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "table/width/east_asian.h"
#include "table/width/escape.h"
#include "table/width/grapheme.h"
#include "table/width/internal/east_asian_detect.h"
#include "table/width/internal/measure_width.h"
#include "table/width/internal/width_cache.h"
#include "table/width/tab.h"

namespace quorvane::table::width {

using internal::cacheKey;
using internal::cacheKeyHashOf;
using internal::cacheKeyView;
using internal::isBoxDrawingChar;
using internal::kWidthCacheSize;
using internal::measureWidth;
using internal::WidthCache;
using internal::WidthSettings;
using ::quorvane::internal::kEveryByte;
using ::quorvane::internal::kHighBits;
using ::quorvane::internal::LoadLittleEndian64;

namespace {

// Texts up to this many bytes go through the width cache.
constexpr size_t kLongestCachedText = 4096;

// The CJK Unified Ideographs block, wide in every mode (MeasureWidthTest holds every code
// point to the class table).
constexpr char32_t kIdeographsFirst = 0x4E00;
constexpr char32_t kIdeographsCount = 0xA000 - 0x4E00;

constexpr char32_t kBoxDrawingFirst = 0x2500;
constexpr char32_t kBoxDrawingLast = 0x257F;

// Frees a cache made by MakeCacheNoThrow.
struct FreeCache {
  void operator()(WidthCache* cache) const {
    cache->~WidthCache();
    std::free(cache);  // NOLINT(cppcoreguidelines-no-malloc): made by malloc, see below
  }
};

// A cache, or null when memory runs out, without throwing anything, not even inside: the
// library's nothrow operator new throws and catches within, and before main not even that
// exception can be made when memory is short.
std::unique_ptr<WidthCache, FreeCache> MakeCacheNoThrow() {
  void* memory = std::malloc(sizeof(WidthCache));  // NOLINT(cppcoreguidelines-no-malloc)
  if (memory == nullptr) return nullptr;
  return std::unique_ptr<WidthCache, FreeCache>(new (memory) WidthCache(kWidthCacheSize));
}

// Everything decided at start-up, in the order it is decided.
struct StartUp {
  WidthSettings settings;
  std::unique_ptr<WidthCache, FreeCache> cache;
};

StartUp Decide() {
  StartUp s;
  s.settings.eastAsian = EastAsianDetect();
  s.settings.narrowBoxDrawing = s.settings.eastAsian && internal::isModernEnvironment(RealSystem());
  s.cache = MakeCacheNoThrow();
  return s;
}

// Start-up order. The escape pattern is a constant (see escape.cc), ready before any code
// runs. The East Asian decision, the settings and the cache live in one function-local static,
// built by its first caller; `kDecidedAtStartUp` below makes that first caller the dynamic
// initialisation of this file, so everything is decided before main starts. It sits in the
// same object file as `Width`, so any program that can measure links it (a static library
// drops only object files nothing refers to). A static initialiser elsewhere that measures
// before this one runs just makes the decision a little earlier, still before main.
// Afterwards the state is only read, and the static's initialisation guard publishes it to
// every thread, so no lock is needed.
const StartUp& State() {
  static const StartUp state = Decide();
  return state;
}

// Nothing catches an exception thrown before main, and when memory is short there, even making
// the exception can fail: either way the process would abort. So the decision reads the
// environment without copying it, and the cache is made without throwing: when memory runs out
// for it, `TheCache` makes it at the first measurement, inside main, where running out of memory
// is reported like anywhere else. The catch below is for a System that copies after all.
bool DecideAtStartUp() noexcept {
  try {
    (void)State();
  } catch (const std::bad_alloc&) {
    // Left to the first measurement, as above.
  }
  return true;
}

[[maybe_unused]] const bool kDecidedAtStartUp = DecideAtStartUp();

// Columns of the ASCII code points; tabs are counted apart (see SumWidths).
constexpr uint8_t kAsciiWidth[128] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0,
};

// Columns of each width class, indexed by the class (the property's width bits: zero, narrow,
// wide, ambiguous), without and with East Asian mode.
constexpr int kClassColumns[2][4] = {{0, 1, 2, 1}, {0, 1, 2, 2}};

// Columns of a code point past ASCII: from its class, box drawing narrow when asked.
template <bool kNarrowBoxDrawing>
int RuneColumns(char32_t r, const int (&classColumns)[4]) {
  if (kNarrowBoxDrawing && isBoxDrawingChar(r)) return 1;
  return classColumns[unicode_data::PropertiesOf(r) & unicode_data::kWidthClassMask];
}

// True when the eight bytes at `p` are all printable ASCII.
bool PrintableWordAt(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return AllPrintableAscii(w);
}

// The well-formed sequences of each length, decoded straight from the bytes: each returns the
// code point, or 0 when the bytes at `p` are not such a sequence (0 never needs more than one
// byte). The caller has checked that the sequence's bytes are there. Each checks all its
// continuation bytes with one mask, and the value's range catches overlong forms, surrogates
// and values above U+10FFFF. The checks are combined without branches, so that the loops that
// choose between a sequence and an ASCII byte have no branch to mispredict.
char32_t TwoByteRuneAt(const unsigned char* p) {
  const unsigned b0 = p[0];
  const unsigned b1 = p[1];
  const bool ok = (b0 - 0xC2 < 0x1E) & ((b1 & 0xC0) == 0x80);
  return ok ? (b0 & 0x1F) << 6 | (b1 & 0x3F) : 0;
}

char32_t ThreeByteRuneAt(const unsigned char* p) {
  const unsigned b0 = p[0];
  const unsigned tail = p[1] | p[2] << 8;  // the continuation bytes, one load
  if (b0 - 0xE0 >= 0x10 || (tail & 0xC0C0) != 0x8080) return 0;
  const char32_t r = (b0 & 0x0F) << 12 | (tail & 0x3F) << 6 | (tail >> 8 & 0x3F);
  return r >= 0x800 && r - 0xD800 >= 0x800 ? r : 0;
}

char32_t FourByteRuneAt(const unsigned char* p) {
  // The four bytes as one word, the lead byte lowest: one load on a little-endian machine.
  const uint32_t w =
      uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  const char32_t r = (w & 0x07) << 18 | (w & 0x3F00) << 4 | (w >> 10 & 0xFC0) | (w >> 24 & 0x3F);
  const bool ok = ((w & 0xC0C0C0F8) == 0x808080F0) & (r - 0x10000 < 0x100000);
  return ok ? r : 0;
}

// Where a run ends and the columns it takes.
struct Run {
  const unsigned char* end;
  int columns;
};

// The leads of two-byte sequences whose 64 code points are all one column when East Asian mode
// is off: 0xC3-0xCB (U+00C0-U+02FF, Latin) and 0xCE-0xD1 (U+0380-U+047F, Greek and Cyrillic).
// MeasureWidthTest holds every code point to the class table.
constexpr unsigned kNarrowLeadsFirst = 0xC3;
constexpr unsigned kNarrowLeadsLast = 0xCB;
constexpr unsigned kNarrowLeads2First = 0xCE;
constexpr unsigned kNarrowLeads2Last = 0xD1;

// Sets the high bit of each byte of `low` (each byte below 0x80) that is at least `first`
// (also below 0x80): adding never carries out of a byte.
constexpr uint64_t AtLeast(uint64_t low, unsigned first) {
  return low + (0x80 - first) * kEveryByte;
}

// The columns of a word of text, the first byte lowest (see LoadLittleEndian64), when every
// byte is printable ASCII or belongs to a two-byte sequence with a lead above; -1 otherwise.
// A lead in the last byte is left for the next word: `bytes` is then 7. Each step works on all
// eight bytes at once, in the high bit of each byte.
struct WordColumns {
  int bytes;
  int columns;
};

WordColumns NarrowWordColumns(uint64_t w) {
  const uint64_t low = w & ~kHighBits;
  const uint64_t printable = ~w & AtLeast(low, 0x20) & ~AtLeast(low, 0x7F) & kHighBits;
  const uint64_t continuation = w & ~(w << 1) & kHighBits;     // 10xxxxxx
  const uint64_t lead = w & (w << 1) & ~(w << 2) & kHighBits;  // 110xxxxx
  const uint64_t narrowLead =
      lead &
      ((AtLeast(low, kNarrowLeadsFirst & 0x7F) & ~AtLeast(low, (kNarrowLeadsLast + 1) & 0x7F)) |
       (AtLeast(low, kNarrowLeads2First & 0x7F) & ~AtLeast(low, (kNarrowLeads2Last + 1) & 0x7F)));
  // Every byte accounted for, and each continuation byte right after a lead and only there.
  if ((printable | continuation | narrowLead) != kHighBits || continuation != narrowLead << 8) {
    return {0, -1};
  }
  const int bytes = 8 - static_cast<int>(narrowLead >> 63);
  const int sequences = static_cast<int>((continuation >> 7) * kEveryByte >> 56);
  return {bytes, bytes - sequences};
}

// Takes printable ASCII and two-byte sequences of uniformly narrow blocks (accented Latin,
// Greek, Cyrillic) a word at a time, from `p` on; `begin` is where the text starts, for the
// last bytes, which are read as the text's last word. Stops where a word holds anything else,
// and after a word it could not take, which the caller then takes one character at a time.
Run TakeNarrowWords(const unsigned char* begin, const unsigned char* p, const unsigned char* end) {
  int width = 0;
  while (end - p >= 8) {
    const WordColumns c = NarrowWordColumns(LoadLittleEndian64(p));
    if (c.columns < 0) return {p, width};
    width += c.columns;
    p += c.bytes;
  }
  if (p != end && end - begin >= 8) {
    // The text's last word, with the bytes before `p` shifted out and spaces shifted in.
    const int skip = static_cast<int>(8 - (end - p));
    const unsigned shift = 8 * static_cast<unsigned>(skip);
    const uint64_t w = LoadLittleEndian64(end - 8) >> shift | (0x20 * kEveryByte) << (64 - shift);
    const WordColumns c = NarrowWordColumns(w);
    if (c.columns >= 0) return {end, width + c.columns - skip};
  }
  return {p, width};
}

// True when the six bytes of `w` (the first byte lowest) are two three-byte sequences for code
// points in U+4000-U+9FFF, wide in every mode (MeasureWidthTest holds every code point to the
// class table): the ideographs, most of Chinese text.
bool TwoIdeographsIn(uint64_t w) {
  const unsigned lead0 = static_cast<unsigned>(w & 0x0F);
  const unsigned lead1 = static_cast<unsigned>(w >> 24 & 0x0F);
  return ((w & 0xC0C0F0C0C0F0) == 0x8080E08080E0) & (lead0 - 4 < 6) & (lead1 - 4 < 6);
}

// Takes the run of well-formed sequences that starts at `p` (a byte of 0x80 or above); it ends
// at `p` itself when the sequence there is ill-formed or cut by the end. The columns add up in
// a local, not through a reference: the text is read as bytes, which may alias any int, so a
// sum kept behind a reference would be stored and loaded again at every byte. Kept out of
// line: inlined, its loops' registers would be saved and restored around every text, ASCII
// ones too.
template <bool kNarrowBoxDrawing, bool kEastAsian>
[[gnu::noinline]] Run TakeRun(const unsigned char* begin, const unsigned char* p,
                              const unsigned char* end, const int (&classColumns)[4]) {
  int width = 0;
  const unsigned b0 = *p;
  if (b0 >= 0xF0) {
    // Emoji, often between spaces: four-byte sequences and printable ASCII, chosen without a
    // branch, which would be mispredicted at every change. The step comes from the lead byte
    // alone, so that the next character's load waits on one comparison, not the whole check.
    while (end - p >= 4) {
      const bool one = p[0] - 0x20u < 0x5Fu;
      const char32_t r4 = FourByteRuneAt(p);
      const bool four = r4 != 0;
      if (!(one || four)) break;
      width += four ? RuneColumns<kNarrowBoxDrawing>(r4, classColumns) : 1;
      p += p[0] >= 0xF0 ? 4 : 1;
    }
  } else if (b0 >= 0xE0) {
    while (end - p >= 3) {
      if (end - p >= 8 && TwoIdeographsIn(LoadLittleEndian64(p))) {
        width += 4;
        p += 6;
        continue;
      }
      const char32_t r = ThreeByteRuneAt(p);
      if (r == 0) break;
      // The unified ideographs, most of Chinese text, are wide throughout the block.
      width += r - kIdeographsFirst < kIdeographsCount
                   ? 2
                   : RuneColumns<kNarrowBoxDrawing>(r, classColumns);
      p += 3;
    }
  } else {
    // Accented letters among plain ones: two-byte sequences and printable ASCII. Outside East
    // Asian mode most such letters are one column each, which a word at a time can count.
    // The rest go one at a time, chosen without a branch as above, until past the word that
    // stopped the words.
    const unsigned char* wordsFrom = p;
    for (;;) {
      if (!kEastAsian) {
        const Run words = TakeNarrowWords(begin, p, end);
        width += words.columns;
        p = words.end;
        wordsFrom = end - p > 8 ? p + 8 : end;
      }
      const unsigned char* const before = p;
      while (end - p >= 2) {
        const bool one = p[0] - 0x20u < 0x5Fu;
        const char32_t r2 = TwoByteRuneAt(p);
        const bool two = r2 != 0;
        if (!(one || two)) break;
        const int columns = RuneColumns<kNarrowBoxDrawing>(r2, classColumns);
        width += two ? columns : 1;
        p += p[0] >= 0x80 ? 2 : 1;
        if (!kEastAsian && p >= wordsFrom) break;
      }
      if (kEastAsian || p == before || p < wordsFrom || end - p < 2) break;
    }
  }
  return {p, width};
}

// Sums the code points' widths. Returns -1 at the end when `stopAtEscape` and an ESC byte
// occurred (the caller strips and measures again), so that text without escapes needs no
// separate search for one.
//
// Printable ASCII at the start goes eight bytes at a time; when that reaches the last eight
// bytes, one more (overlapping) word finishes a text that is printable ASCII throughout. After
// that the loop takes one branch per printable ASCII byte (nested loops per run of ASCII cost
// more than they save on text that mixes ASCII with other letters); control bytes, which are
// rare, take a second branch. Letters of other scripts come in runs of one encoded length
// (Han in three bytes; emoji in four and accented Latin in two, both mixed with ASCII), so a
// run is taken in a loop of its own for its length, which keeps the dispatch out of each
// character and its branch predicted. Everything else, ill-formed bytes (U+FFFD) and a
// sequence cut by the end among them, goes through the general decoder.
//
// The settings are template arguments, so that the class-to-columns row is a constant address
// and the box drawing check vanishes when it is off.
template <bool kNarrowBoxDrawing, bool kEastAsian>
int SumWidths(std::string_view s, bool stopAtEscape) {
  const int(&classColumns)[4] = kClassColumns[kEastAsian ? 1 : 0];
  const auto* const begin = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const end = begin + s.size();
  const auto* p = begin;
  while (end - p >= 8 && PrintableWordAt(p)) p += 8;
  if (s.size() >= 8 && p != end && end - p < 8 && PrintableWordAt(end - 8)) p = end;
  int width = static_cast<int>(p - begin);
  int tabs = 0;
  bool escape = false;
  while (p < end) {
    const unsigned b0 = *p;
    if (b0 - 0x20 < 0x5F) {  // printable ASCII
      ++width;
      ++p;
      continue;
    }
    if (b0 < 0x80) {  // a control or DEL: no columns, a tab the tab width
      tabs += b0 == '\t';
      escape |= b0 == 0x1B;
      ++p;
      continue;
    }
    const Run run = TakeRun<kNarrowBoxDrawing, kEastAsian>(begin, p, end, classColumns);
    if (run.end != p) {
      width += run.columns;
      p = run.end;
      continue;
    }
    const DecodedRune d = DecodeRuneAt(p, end);
    width += RuneColumns<kNarrowBoxDrawing>(d.rune, classColumns);
    p += d.size;
  }
  if (escape && stopAtEscape) return -1;
  // Asked only when a tab occurs, so text without tabs never triggers the tab detection.
  return tabs > 0 ? width + tabs * TabWidth() : width;
}

int SumWidths(std::string_view s, bool eastAsian, bool narrowBoxDrawing, bool stopAtEscape) {
  if (narrowBoxDrawing) {
    return eastAsian ? SumWidths<true, true>(s, stopAtEscape)
                     : SumWidths<true, false>(s, stopAtEscape);
  }
  return eastAsian ? SumWidths<false, true>(s, stopAtEscape)
                   : SumWidths<false, false>(s, stopAtEscape);
}

}  // namespace

bool internal::isBoxDrawingChar(char32_t r) {
  return r >= kBoxDrawingFirst && r <= kBoxDrawingLast;
}

int internal::codePointWidth(char32_t r, bool eastAsian, bool narrowBoxDrawing) {
  if (r == '\t') return TabWidth();
  if (r < 0x80) return kAsciiWidth[r];
  if (r >= 0xD800 && r <= 0xDFFF) return 0;
  // Beyond the code space there is no class; count it as the replacement character it
  // decodes to.
  if (r > kMaxRune) return 1;
  const int(&classColumns)[4] = kClassColumns[eastAsian ? 1 : 0];
  return narrowBoxDrawing ? RuneColumns<true>(r, classColumns)
                          : RuneColumns<false>(r, classColumns);
}

int internal::measureWidth(std::string_view s, bool eastAsian, bool narrowBoxDrawing) {
  const int width = SumWidths(s, eastAsian, narrowBoxDrawing, /*stopAtEscape=*/true);
  if (width >= 0) return width;
  return SumWidths(strip(s), eastAsian, narrowBoxDrawing, /*stopAtEscape=*/false);
}

int internal::measureInMode(std::string_view s) {
  const WidthSettings& settings = State().settings;
  if (GraphemeModeActive()) return GraphemeWidth(s, settings.eastAsian, settings.narrowBoxDrawing);
  return measureWidth(s, settings.eastAsian, settings.narrowBoxDrawing);
}

const WidthSettings& internal::widthSettings() { return State().settings; }

namespace {

// The cache made at start-up, or, when memory ran out for it then, the one made now.
WidthCache& TheCache(const StartUp& state) {
  if (state.cache != nullptr) return *state.cache;
  static const std::unique_ptr<WidthCache> late = std::make_unique<WidthCache>(kWidthCacheSize);
  return *late;
}

}  // namespace

WidthCache& internal::widthCache() { return TheCache(State()); }

int Width(std::string_view s) {
  if (s.size() == 1 && static_cast<unsigned char>(s[0]) < 0x80) {
    return s[0] == '\t' ? TabWidth() : 1;
  }
  if (s.empty()) return 0;
  const StartUp& state = State();
  const bool eastAsian = state.settings.eastAsian;
  // The cache holds widths by the per-code-point rule only.
  if (GraphemeModeActive()) return GraphemeWidth(s, eastAsian, state.settings.narrowBoxDrawing);
  // A long text is measured afresh: hashing it costs about as much, and a cached copy of every
  // long cell would hold the table's text twice.
  if (s.size() > kLongestCachedText) {
    return measureWidth(s, eastAsian, state.settings.narrowBoxDrawing);
  }
  const size_t hash = cacheKeyHashOf(eastAsian, s);
  WidthCache& cache = TheCache(state);
  if (const auto cached = cache.Get(cacheKeyView{eastAsian, s, hash})) return *cached;
  const int width = measureWidth(s, eastAsian, state.settings.narrowBoxDrawing);
  cache.Add(cacheKey{eastAsian, std::string(s), hash}, width);
  return width;
}

}  // namespace quorvane::table::width
