#include "quote/gzip_body.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace quorvane::quote {
namespace {

std::string Gzip(const std::string& text) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, text.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

struct Outcome {
  std::string body;
  std::string error;  // empty when the body decoded
};

Outcome Decode(const std::string& coded, size_t chunk) {
  GzipBody gunzip;
  Outcome out;
  for (size_t i = 0; i < coded.size(); i += chunk) {
    if (Status s = gunzip.Feed(std::string_view(coded).substr(i, chunk), out.body); !s.ok()) {
      out.error = s.error().message();
      return out;
    }
  }
  if (Status s = gunzip.Finish(); !s.ok()) out.error = s.error().message();
  return out;
}

TEST(GzipBodyTest, DecodesWholeMembersWhateverTheChunks) {
  // Far larger than one output buffer, and so compressible that one input chunk yields many.
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "709.52," + std::to_string(i % 7);
  const std::string two = Gzip("first,") + Gzip("second");
  std::string damaged = Gzip(big);
  damaged[damaged.size() / 2] ^= 0x55;

  struct Case {
    std::string name;
    std::string coded;
    std::string body;
    std::string error;
  };
  const Case cases[] = {
      {"large", Gzip(big), big, ""},
      {"two members", two, "first,second", ""},
      {"empty body", "", "", ""},
      {"cut short", Gzip(big).substr(0, 200), "", "gzip: unexpected EOF"},
      {"not gzip", "{\"code\":0}", "", "gzip: incorrect header check"},
  };
  for (const Case& c : cases) {
    for (size_t chunk : {size_t{1}, size_t{7}, size_t{1} << 20}) {
      Outcome out = Decode(c.coded, chunk);
      EXPECT_EQ(out.error, c.error) << c.name << " in chunks of " << chunk;
      if (c.error.empty()) {
        EXPECT_EQ(out.body, c.body) << c.name << " in chunks of " << chunk;
      }
    }
  }
  // Damage inside the data is found, whichever check catches it.
  EXPECT_TRUE(Decode(damaged, 4096).error.starts_with("gzip: "));
}

// A few kilobytes that inflate to 64 MiB, fed as one chunk: the check is asked after every
// bounded step, so a limit stops the decoding with at most one step (16 KiB) past it.
TEST(GzipBodyTest, StepCheckStopsADecodingInsideAChunk) {
  const std::string bomb = Gzip(std::string(size_t{64} << 20, '\0'));
  ASSERT_LT(bomb.size(), size_t{128} << 10);
  GzipBody gunzip;
  std::string out;
  int steps = 0;
  Status s = gunzip.Feed(bomb, out, [&steps](size_t decoded) -> Status {
    ++steps;
    if (decoded > (size_t{1} << 20)) return Error("too big");
    return OkStatus();
  });
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().message(), "too big");
  EXPECT_GT(out.size(), size_t{1} << 20);
  EXPECT_LE(out.size(), (size_t{1} << 20) + 16384);
  EXPECT_EQ(static_cast<size_t>(steps), (out.size() + 16383) / 16384);
}

}  // namespace
}  // namespace quorvane::quote
