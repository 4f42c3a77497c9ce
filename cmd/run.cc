#include "cmd/run.h"

#include <unistd.h>

#include <chrono>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/writer.h"
#include "cmd/author.h"
#include "cmd/failure_log.h"
#include "cmd/output.h"
#include "cmd/switches.h"
#include "quote/client.h"
#include "quote/exchange.h"
#include "table/board/board.h"

namespace quorvane::cmd {
namespace {

constexpr int kStatusOk = 0;
constexpr int kStatusWriteError = 1;
constexpr int kStatusBadUsage = 2;

// The whole run up to its first byte of output is held to the client's time limit: the exchange
// (which keeps the same limit on its own), decoding the reply and preparing the table. Writing
// is not timed: a pager may read as slowly as its reader.
constexpr quote::ClientLimits kLimits{};

// The board is late once the run has passed its limit; the text gives how long it ran.
Status InTime(std::chrono::steady_clock::time_point start) {
  const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  if (ran < kLimits.time) return OkStatus();
  return Error(ErrorKind::kTimeout, "timed out: fetching the board and preparing its table ran " +
               std::to_string(ran.count()) + " milliseconds, past the limit of " +
               std::to_string(kLimits.time.count()) + " milliseconds");
}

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

// Everything after the command line: the author screen, or the board fetched and drawn.
int RunRoad(const CommandLine& line, const std::shared_ptr<StandardOutput>& out) {
  quote::SetUpClient(kLimits);
  if (line.author) return ProductStatus(AuthorInformation(*out));
  const auto start = std::chrono::steady_clock::now();
  Result<std::vector<quote::GetLatestData>> board = quote::GetLatest();
  Status in_time = board.ok() ? InTime(start) : Status(board.error());
  if (!in_time.ok()) {
    // Reported, not fatal: the exit status stays 0.
    LogFetchFailure(in_time.error().message());
    return kStatusOk;
  }
  const table::board::Printed printed = table::board::PrintTable(
      std::move(*board), out, [start] { return InTime(start); });
  if (!printed.refused.ok()) {
    LogFetchFailure(printed.refused.error().message());
    return kStatusOk;
  }
  return ProductStatus(printed.written);
}

// The run after the standard descriptors are settled: the command line, then its road.
int RunCommandLine(int argc, const char* const* argv, bool output_closed) {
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
    LogFetchFailure("out of memory");
  } catch (const std::bad_alloc&) {
    (void)WriteFully(STDERR_FILENO, "quorvane: out of memory\n");  // as in ProductStatus
  }
  return kStatusOk;
}

}  // namespace

int Run(int argc, const char* const* argv) {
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
