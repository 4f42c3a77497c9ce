#include "table/width/width.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "table/width/east_asian.h"
#include "table/width/escape.h"
#include "table/width/tab.h"
#include "table/width/unicode.h"
#include "table/width/unicode_data.h"
#include "table/width/utf8.h"

namespace quorvane::table::width {

namespace {

constexpr char32_t kBoxDrawingFirst = 0x2500;
constexpr char32_t kBoxDrawingLast = 0x257F;

// Everything decided at start-up, in the order it is decided.
struct StartUp {
  WidthSettings settings;
  std::unique_ptr<WidthCache> cache;
};

StartUp Decide() {
  StartUp s;
  s.settings.eastAsian = EastAsianDetect();
  s.settings.narrowBoxDrawing = s.settings.eastAsian && isModernEnvironment();
  s.cache = std::make_unique<WidthCache>(kWidthCacheSize);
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

[[maybe_unused]] const bool kDecidedAtStartUp = (State(), true);

// Columns of the ASCII code points; the tab is counted apart (see measureStripped).
constexpr uint8_t kAsciiWidth[128] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0,
};

int ClassWidth(WidthClass c, bool eastAsian) {
  switch (c) {
    case WidthClass::kZero:
      return 0;
    case WidthClass::kWide:
      return 2;
    case WidthClass::kAmbiguous:
      return eastAsian ? 2 : 1;
    case WidthClass::kNarrow:
      break;
  }
  return 1;
}

// The sum of the code points' widths of text already free of escape sequences.
int measureStripped(std::string_view s, bool eastAsian, bool narrowBoxDrawing) {
  // Width by class, the East Asian mode applied.
  const int classWidth[4] = {0, 1, 2, eastAsian ? 2 : 1};
  int width = 0;
  int tabs = 0;
  size_t pos = 0;
  while (pos < s.size()) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
      width += kAsciiWidth[b];
      tabs += b == '\t';
      ++pos;
      continue;
    }
    const DecodedRune d = DecodeRune(s, pos);
    pos += static_cast<size_t>(d.size);
    if (narrowBoxDrawing && isBoxDrawingChar(d.rune)) {
      width += 1;
    } else {
      width += classWidth[unicode_data::PropertiesOf(d.rune) & unicode_data::kWidthClassMask];
    }
  }
  // Asked only when a tab occurs, so text without tabs never triggers the tab detection.
  if (tabs > 0) width += tabs * TabWidth();
  return width;
}

}  // namespace

bool isBoxDrawingChar(char32_t r) { return r >= kBoxDrawingFirst && r <= kBoxDrawingLast; }

int codePointWidth(char32_t r, bool eastAsian, bool narrowBoxDrawing) {
  if (narrowBoxDrawing && isBoxDrawingChar(r)) return 1;
  if (r == '\t') return TabWidth();
  if (r < 0x80) return kAsciiWidth[r];
  if (r >= 0xD800 && r <= 0xDFFF) return 0;
  // Beyond the code space there is no class; count it as the replacement character it
  // decodes to.
  if (r > kMaxRune) return 1;
  return ClassWidth(WidthClassOf(r), eastAsian);
}

int measureWidth(std::string_view s, bool eastAsian, bool narrowBoxDrawing) {
  if (s.find('\x1b') == std::string_view::npos) {
    return measureStripped(s, eastAsian, narrowBoxDrawing);
  }
  return measureStripped(strip(s), eastAsian, narrowBoxDrawing);
}

const WidthSettings& widthSettings() { return State().settings; }

WidthCache& widthCache() { return *State().cache; }

int Width(std::string_view s) {
  if (s.size() == 1 && static_cast<unsigned char>(s[0]) < 0x80) {
    return s[0] == '\t' ? TabWidth() : 1;
  }
  if (s.empty()) return 0;
  const StartUp& state = State();
  const bool eastAsian = state.settings.eastAsian;
  if (const auto cached = state.cache->Get(cacheKeyView{eastAsian, s})) return *cached;
  const int width = measureWidth(s, eastAsian, state.settings.narrowBoxDrawing);
  state.cache->Add(cacheKey{eastAsian, std::string(s)}, width);
  return width;
}

}  // namespace quorvane::table::width
