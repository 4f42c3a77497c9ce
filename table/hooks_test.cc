// Counters, section callbacks and the refusal of merge modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/counter.h"
#include "table/table.h"

namespace quorvane::table {
namespace {

// Checks table behaviour through the public interface, in batch and in streaming mode: what the
// counters total, when section callbacks run, and which merge settings are refused. Both modes set
// the header first and the footer after the rows; a stream also needs Start before its rows and
// finishes with Close, where a batch table uses Render. ByteCounter adds up the sizes it is
// handed, so its total can be compared with the output itself.
class ByteCounter final : public Counter {
 public:
  void Write(std::string_view data) override { bytes += static_cast<int>(data.size()); }
  int Total() const override { return bytes; }
  int bytes = 0;
};

TEST(CounterTest, EveryCounterSeesEveryByteInBothModes) {
  for (bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streaming" : "batch");
    auto lines = std::make_shared<LineCounter>();
    auto bytes = std::make_shared<ByteCounter>();
    auto fromConfig = std::make_shared<LineCounter>();
    Config cfg;
    cfg.Stream.Enable = streaming;
    // One counter comes from the config and two from the option, to show that neither way of
    // adding them replaces the other.
    cfg.Counter = fromConfig;
    auto out = std::make_shared<render::BufferWriter>();
    auto t = NewTable(out, WithConfig(cfg), WithCounter(lines, bytes));
    t->Header({"a", "b"});
    if (streaming) {
      ASSERT_TRUE(t->Start().ok());
    }
    ASSERT_TRUE(t->Append({"1", "2"}).ok());
    ASSERT_TRUE(t->Append({"3", "4"}).ok());
    t->Footer({"x", "y"});
    ASSERT_TRUE((streaming ? t->Close() : t->Render()).ok());
    // Header, two rows and footer give four content lines; the other four are lines the drawing
    // adds around them.
    EXPECT_EQ(lines->Total(), 8);
    EXPECT_EQ(fromConfig->Total(), 8);
    EXPECT_EQ(bytes->Total(), static_cast<int>(out->str().size()));
  }
}

TEST(CallbacksTest, RunBeforeEachContentLineOfTheirSection) {
  for (bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streaming" : "batch");
    std::string calls;
    Config cfg;
    cfg.Stream.Enable = streaming;
    cfg.Header.Callbacks.Global = [&] { calls += 'H'; };
    cfg.Row.Callbacks.Global = [&] { calls += 'R'; };
    // Column hooks past the two columns are not called.
    cfg.Row.Callbacks.PerColumn = {[&] { calls += '0'; }, nullptr, [&] { calls += '2'; }};
    cfg.Footer.Callbacks.Global = [&] { calls += 'F'; };
    auto t = NewTable(std::make_shared<render::BufferWriter>(), WithConfig(cfg));
    t->Header({"column a", "b"});
    if (streaming) {
      ASSERT_TRUE(t->Start().ok());
    }
    ASSERT_TRUE(t->Append({"one", "1"}).ok());
    ASSERT_TRUE(t->Append({"two\nlines", "2"}).ok());  // two content lines
    t->Footer({"s", "3"});
    ASSERT_TRUE((streaming ? t->Close() : t->Render()).ok());
    // One header line gives H, "one" gives R0, the two lines of the second row give R0R0, and the
    // footer gives F. The section's global hook runs before its column hook, and the null hook of
    // column 1 is skipped.
    EXPECT_EQ(calls, "HR0R0R0F");
  }
}

// Streaming draws each row as it comes, before the rows it would merge with exist: it refuses
// every merge mode. A batch table refuses only modes that do not exist.
TEST(MergeTest, StreamingAndUnknownModesAreRefusedNamingTheSetting) {
  const char* sections[] = {"Header", "Row", "Footer"};
  // Modes 1 to 4 exist; 5 and -1 lie just outside the known range at either end.
  for (int mode : {1, 2, 3, 4, 5, -1}) {
    for (int s = 0; s < 3; ++s) {
      for (bool older : {false, true}) {
        for (bool streaming : {false, true}) {
          const bool known = mode >= 0 && mode <= 4;
          // A batch table accepts a known mode, so there is no refusal to check. That leaves 48
          // cases: 3 sections, 2 settings, and 4 known modes streaming plus 2 unknown ones in both
          // modes.
          if (known && !streaming) continue;
          Config cfg;
          cfg.Stream.Enable = streaming;
          CellConfig& section = s == 0 ? cfg.Header : s == 1 ? cfg.Row : cfg.Footer;
          (older ? section.Formatting.MergeMode : section.Merging.Mode) = static_cast<Merge>(mode);
          auto out = std::make_shared<render::BufferWriter>();
          auto t = NewTable(out, WithConfig(cfg));
          t->Header({"a"});
          Status got = OkStatus();
          if (streaming) {
            // A stream is refused at Start, before it takes a row; a batch table accepts the row
            // and fails in Render.
            got = t->Start();
          } else {
            ASSERT_TRUE(t->Append({"a"}).ok());
            got = t->Render();
          }
          ASSERT_FALSE(got.ok());
          const std::string& message = got.error().message();
          // The message names Merging.Mode even when the mode was set through
          // Formatting.MergeMode.
          EXPECT_NE(
              message.find(std::string(sections[s]) + ".Merging.Mode " + std::to_string(mode)),
              std::string::npos)
              << message;
          // An unknown mode is reported as unknown in a stream too.
          EXPECT_NE(message.find(known ? "streaming" : "unknown merge mode"), std::string::npos)
              << message;
          // A refused table leaves no partial output behind.
          EXPECT_EQ(out->str(), "");
        }
      }
    }
  }
  Config compact;
  compact.Stream.Enable = true;
  compact.Behavior.Compact.Merge = State::kOn;
  auto t = NewTable(std::make_shared<render::BufferWriter>(), WithConfig(compact));
  Status got = t->Start();
  ASSERT_FALSE(got.ok());
  EXPECT_NE(got.error().message().find("Behavior.Compact.Merge"), std::string::npos);
}

}  // namespace
}  // namespace quorvane::table
