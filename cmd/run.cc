#include "cmd/run.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/deadline.h"
#include "base/excerpt.h"
#include "base/system.h"
#include "base/writer.h"
#include "cmd/author.h"
#include "cmd/failure_log.h"
#include "cmd/output.h"
#include "cmd/run_limits.h"
#include "cmd/switches.h"
#include "cmd/time_zone.h"
#include "quote/client.h"
#include "quote/exchange.h"
#include "table/board/board.h"

namespace quorvane::cmd {
namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusWriteError = 1;
constexpr int kStatusBadUsage = 2;

// The whole run up to its first byte of output is held to the client's time limit: the exchange,
// decoding the reply and preparing the table, each looking at the one deadline as it goes.
// Writing is not timed: a pager may read as slowly as its reader.
const quote::ClientLimits kLimits = RunLimits();
// An excerpt of outside text leaves the line room for the words around it.
static_assert(2 * kExcerptBytes <= quote::ClientLimits{}.failure_line_bytes);

// The status of a road whose product went to standard output: a write that failed is reported
// in one line, since the user would otherwise take a missing or cut-off table for the whole one.
int ProductStatus(const Status& written) {
  if (written.ok()) return kStatusOk;
  // The engine reports memory running out as an error, once the product has begun as well.
  if (written.error().kind() == ErrorKind::kMemory) {
    (void)WriteFully(STDERR_FILENO, "quorvane: out of memory\n");
    return kStatusWriteError;
  }
  // Standard error is where a failure would be told: a failure to write there has no one to hear.
  (void)WriteFully(STDERR_FILENO, WriteErrorLine(written.error()));
  return kStatusWriteError;
}

// How the board's drawing ended (PrintTable). A failed write cuts the product; so does memory
// running out once the product has begun, which only standard output knows. A table refused
// before any output (past its size, past the deadline, or short of memory) is reported as a
// failed fetch, and the status stays 0.
int BoardStatus(const Status& printed, const StandardOutput& out) {
  if (printed.ok()) return kStatusOk;
  const ErrorKind kind = printed.error().kind();
  if (kind == ErrorKind::kWrite || (kind == ErrorKind::kMemory && out.started())) {
    return ProductStatus(printed);
  }
  LogFetchFailure(printed.error().message(), kLimits.failure_line_bytes);
  return kStatusOk;
}

// Everything after the command line: the author screen, or the board fetched and drawn.
int RunRoad(const CommandLine& line, const std::shared_ptr<StandardOutput>& out) {
  quote::SetUpClient(kLimits);
  if (line.author) return ProductStatus(AuthorInformation(*out));
  const Deadline deadline =
      Deadline::After(kLimits.time, "fetching the board and preparing its table");
  Result<std::vector<quote::GetLatestData>> board =
      quote::GetLatest(table::board::ReplyBounds(&deadline));
  Status in_time = board.ok() ? deadline.Check() : Status(board.error());
  if (!in_time.ok()) {
    // Reported, not fatal: the exit status stays 0.
    LogFetchFailure(in_time.error().message(), kLimits.failure_line_bytes);
    return kStatusOk;
  }
  return BoardStatus(table::board::PrintTable(std::move(*board), out, &deadline), *out);
}

// The run after the standard descriptors are settled: the command line, then its road.
int RunCommandLine(int argc, const char* const* argv, bool output_closed) {
  // Before anything reads the clock as local time or UTC: a zone file that could block or be
  // read at length is not opened, and the system's own zone stands instead.
  if (TimeZoneUnsafe(RealSystem())) unsetenv("TZ");

  // An empty argument vector is possible through execve; treat it as no name and no switches.
  const std::string_view program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  // The command line is settled before any network object exists.
  const CommandLine line = ParseCommandLine(args);
  switch (line.outcome) {
    case CommandLine::Outcome::kHelp:
      (void)WriteFully(STDERR_FILENO, UsageText(program));  // as in ProductStatus
      return kStatusOk;
    case CommandLine::Outcome::kBadUsage:
      (void)WriteFully(STDERR_FILENO, line.message + "\n" + UsageText(program));
      return kStatusBadUsage;
    case CommandLine::Outcome::kRun:
      break;
  }

  auto out = std::make_shared<StandardOutput>(output_closed);
  try {
    return RunRoad(line, out);
  } catch (const std::bad_alloc&) {
    // Running out of memory ends the run with one line, never an abort. Before any output it is
    // a failed fetch like any other; once the product has begun, a cut table with status 1.
    // The road's memory is released by now, so the failure line has room to be made.
  }
  if (out->started()) {
    (void)WriteFully(STDERR_FILENO, "quorvane: out of memory\n");  // as in ProductStatus
    return kStatusWriteError;
  }
  try {
    LogFetchFailure("out of memory", kLimits.failure_line_bytes);
  } catch (const std::bad_alloc&) {
    // Not even the failure line could be made: the one line made without allocating.
    (void)WriteFully(STDERR_FILENO, "quorvane: out of memory\n");  // as in ProductStatus
    return kStatusWriteError;
  }
  return kStatusOk;
}

// What std::terminate does in this program. Memory can run out so far that not even the
// exception that reports it can be made (the C++ runtime's reserve for that is made before the
// program starts, and may have failed too): the runtime then terminates without an active
// exception. That, and a std::bad_alloc that nothing caught, is memory running out, reported in
// the line that needs no allocation; anything else is a fault of the program and aborts.
[[noreturn]] void OnTerminate() noexcept {
  bool memory = std::current_exception() == nullptr;
  if (!memory) {
    try {
      std::rethrow_exception(std::current_exception());
    } catch (const std::bad_alloc&) {
      memory = true;
    } catch (...) {
    }
  }
  if (!memory) std::abort();
  (void)WriteFully(STDERR_FILENO, "quorvane: out of memory\n");  // as in ProductStatus
  _exit(kStatusWriteError);
}

}  // namespace

int Run(int argc, const char* const* argv) {
  std::set_terminate(OnTerminate);
  // Before anything is opened, so nothing can take the number of a closed standard descriptor.
  const bool output_closed = OpenClosedStandardDescriptors();
  try {
    return RunCommandLine(argc, argv, output_closed);
  } catch (const std::bad_alloc&) {
    // Out of memory before the road began (a huge command line, a tight limit): one line,
    // made without allocating, never an abort.
  }
  (void)WriteFully(STDERR_FILENO, "quorvane: out of memory\n");  // as in ProductStatus
  return kStatusWriteError;
}

}  // namespace quorvane::cmd
