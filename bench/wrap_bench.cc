// Truncate and WrapString on 1 KB paragraphs, each beside a simple baseline in the same run:
// a byte cut and a code-point walk for Truncate, a greedy line filler for WrapString.
// The baselines give no escape handling and no balanced lines; the ratios show what those cost.
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "benchmark/benchmark.h"
#include "table/width/internal/measure_width.h"
#include "table/width/truncate.h"
#include "table/width/width.h"
#include "table/width/wrap.h"

namespace quorvane::table::width {
namespace {

constexpr size_t kParagraphBytes = 1024;
constexpr int kCutWidth = 400;  // cuts a paragraph roughly in the middle
constexpr int kWrapWidth = 60;

// About 1 KB of words; `styled` wraps every fifth word in a colour and its reset, `cjk` mixes
// in Han words.
std::string Paragraph(bool styled, bool cjk) {
  const std::vector<std::string> words = {"quotation", "board", "rate", "USD",  "7.1234",
                                          "exchange",  "of",    "the",  "bank", "spot"};
  const std::vector<std::string> han = {"美元", "现汇买入价", "币种", "现钞卖出价"};
  std::string text;
  for (size_t i = 0; text.size() < kParagraphBytes; ++i) {
    if (!text.empty()) text += ' ';
    std::string word = cjk && i % 3 == 0 ? han[i % han.size()] : words[i % words.size()];
    text += styled && i % 5 == 0 ? "\x1b[3" + std::to_string(i % 8) + "m" + word + "\x1b[0m" : word;
  }
  return text;
}

// The cheapest possible cut: bytes, blind to characters and columns.
std::string ByteCut(std::string_view s, int max_width) {
  return std::string(s.substr(0, static_cast<size_t>(max_width)));
}

// A column-aware cut with no escape handling and no suffix rules.
std::string RuneWalkCut(std::string_view s, int max_width) {
  const internal::WidthSettings& settings = internal::widthSettings();
  int used = 0;
  size_t pos = 0;
  while (pos < s.size()) {
    DecodedRune d = DecodeRune(s, pos);
    used += internal::codePointWidth(d.rune, settings.eastAsian, settings.narrowBoxDrawing);
    if (used > max_width) break;
    pos += static_cast<size_t>(d.size);
  }
  return std::string(s.substr(0, pos));
}

// First-fit line filling over the same words and widths as WrapString.
std::vector<std::string> GreedyWrap(std::string_view s, int lim) {
  std::vector<std::string> lines(1);
  int used = 0;
  for (const std::string& word : SplitWords(s)) {
    int w = Width(word);
    if (used > 0 && used + 1 + w > lim) {
      lines.emplace_back();
      used = 0;
    }
    if (used > 0) {
      lines.back() += ' ';
      ++used;
    }
    lines.back() += word;
    used += w;
  }
  return lines;
}

// Arguments: 0 plain ASCII, 1 styled, 2 mixed with Han.
std::string ParagraphFor(const benchmark::State& state) {
  return Paragraph(state.range(0) == 1, state.range(0) == 2);
}

// Times `step` on the paragraph of the state's argument, counting the paragraph's bytes.
template <typename Step>
void OverParagraph(benchmark::State& state, Step step) {
  const std::string text = ParagraphFor(state);
  for (auto _ : state) benchmark::DoNotOptimize(step(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_TruncateByteCutBaseline(benchmark::State& state) {
  OverParagraph(state, [](const std::string& text) { return ByteCut(text, kCutWidth); });
}

void BM_TruncateRuneWalkBaseline(benchmark::State& state) {
  OverParagraph(state, [](const std::string& text) { return RuneWalkCut(text, kCutWidth); });
}

void BM_Truncate(benchmark::State& state) {
  OverParagraph(state, [](const std::string& text) { return Truncate(text, kCutWidth, "…"); });
}

void BM_WrapGreedyBaseline(benchmark::State& state) {
  OverParagraph(state, [](const std::string& text) { return GreedyWrap(text, kWrapWidth); });
}

void BM_WrapString(benchmark::State& state) {
  OverParagraph(state, [](const std::string& text) { return WrapString(text, kWrapWidth); });
}

BENCHMARK(BM_TruncateByteCutBaseline)->DenseRange(0, 2);
BENCHMARK(BM_TruncateRuneWalkBaseline)->DenseRange(0, 2);
BENCHMARK(BM_Truncate)->DenseRange(0, 2);
BENCHMARK(BM_WrapGreedyBaseline)->DenseRange(0, 2);
BENCHMARK(BM_WrapString)->DenseRange(0, 2);

}  // namespace
}  // namespace quorvane::table::width
