#include "cmd/run.h"

#include <unistd.h>

#include <memory>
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

// The status of a road whose product went to standard output: a write that failed is reported
// in one line, since the user would otherwise take a missing or cut-off table for the whole one.
int ProductStatus(const Status& written) {
  if (written.ok()) return kStatusOk;
  // Standard error is where a failure would be told: a failure to write there has no one to hear.
  (void)WriteFully(STDERR_FILENO, WriteErrorLine(written.error()));
  return kStatusWriteError;
}

}  // namespace

int Run(int argc, const char* const* argv) {
  // Before anything is opened, so nothing can take the number of a closed standard descriptor.
  const bool output_closed = OpenClosedStandardDescriptors();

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

  quote::SetUpClient();

  auto out = std::make_shared<StandardOutput>(output_closed);
  if (line.author) return ProductStatus(AuthorInformation(*out));
  Result<std::vector<quote::GetLatestData>> board = quote::GetLatest();
  if (!board.ok()) {
    // Reported, not fatal: the exit status stays 0.
    LogFetchFailure(board.error().message());
    return kStatusOk;
  }
  return ProductStatus(table::board::PrintTable(*board, out));
}

}  // namespace quorvane::cmd
