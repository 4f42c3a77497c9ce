// The author screen shown by the `author` switch instead of the quotation board.
#ifndef QUORVANE_CMD_AUTHOR_H_
#define QUORVANE_CMD_AUTHOR_H_

#include <string>
#include <string_view>

#include "base/error.h"
#include "base/writer.h"

namespace quorvane::cmd {

struct AuthorDetails {
  std::string_view website;
  std::string_view qq;
  std::string_view email;
};

// The six lines of the screen, each ended by a line feed.
std::string AuthorScreen(const AuthorDetails& details);

// Writes the screen with the build-time contact details to `out`; returns the failed write's
// error, if any.
Status AuthorInformation(Writer& out);

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_AUTHOR_H_
