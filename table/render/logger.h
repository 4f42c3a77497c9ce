// Logger: the table engine's debug trace. It is off by default and, when switched on, keeps its
// lines in memory; it never writes to the table's output.
#ifndef QUORVANE_TABLE_RENDER_LOGGER_H_
#define QUORVANE_TABLE_RENDER_LOGGER_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quorvane::table::render {

class Logger {
 public:
  virtual ~Logger() = default;

  // Callers test this before building a message, so a switched-off trace costs nothing.
  virtual bool Enabled() const = 0;
  virtual void Enable(bool on) = 0;

  // A logger sharing this one's destination and switch, whose lines carry `name`.
  virtual std::shared_ptr<Logger> Named(std::string_view name) const = 0;

  // Records one line when enabled; does nothing otherwise.
  virtual void Debug(std::string_view message) = 0;
};

// Keeps the trace in a memory buffer shared with every logger derived from it by Named.
class MemoryLogger : public Logger {
 public:
  MemoryLogger() : sink_(std::make_shared<Sink>()) {}

  bool Enabled() const override { return sink_->enabled; }
  void Enable(bool on) override { sink_->enabled = on; }
  std::shared_ptr<Logger> Named(std::string_view name) const override {
    return std::shared_ptr<MemoryLogger>(new MemoryLogger(sink_, std::string(name)));
  }
  void Debug(std::string_view message) override {
    if (!sink_->enabled) return;
    if (!name_.empty()) {
      sink_->text += '[';
      sink_->text += name_;
      sink_->text += "] ";
    }
    sink_->text += message;
    sink_->text += '\n';
  }

  // Everything recorded so far, one line per message.
  const std::string& Trace() const { return sink_->text; }

 private:
  struct Sink {
    bool enabled = false;
    std::string text;
  };

  MemoryLogger(std::shared_ptr<Sink> sink, std::string name)
      : sink_(std::move(sink)), name_(std::move(name)) {}

  std::shared_ptr<Sink> sink_;
  std::string name_;
};

}  // namespace quorvane::table::render

#endif  // QUORVANE_TABLE_RENDER_LOGGER_H_
