// The writer a table pass writes through when counters are attached: every write goes to the
// table's writer, then to each counter.
#ifndef QUORVANE_TABLE_INTERNAL_FAN_OUT_H_
#define QUORVANE_TABLE_INTERNAL_FAN_OUT_H_

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "table/config.h"
#include "table/render/writer.h"

namespace quorvane::table::internal {

class FanOutWriter final : public render::Writer {
 public:
  FanOutWriter(std::shared_ptr<render::Writer> out, std::vector<std::shared_ptr<Counter>> counters)
      : out_(std::move(out)), counters_(std::move(counters)) {}

  Status Write(std::string_view data) override {
    Status s = out_ ? out_->Write(data) : OkStatus();
    for (const auto& c : counters_) {
      if (c) c->Write(data);
    }
    return s;
  }

  Status Flush() override { return out_ ? out_->Flush() : OkStatus(); }

 private:
  std::shared_ptr<render::Writer> out_;
  std::vector<std::shared_ptr<Counter>> counters_;
};

// `out` itself when there is nothing to count; otherwise a FanOutWriter to `out` and to the
// counters plus `extra` (Config.Counter) when set.
inline std::shared_ptr<render::Writer> Counted(std::shared_ptr<render::Writer> out,
                                               std::vector<std::shared_ptr<Counter>> counters,
                                               const std::shared_ptr<Counter>& extra) {
  if (extra) counters.push_back(extra);
  if (counters.empty()) return out;
  return std::make_shared<FanOutWriter>(std::move(out), std::move(counters));
}

}  // namespace quorvane::table::internal

#endif  // QUORVANE_TABLE_INTERNAL_FAN_OUT_H_
