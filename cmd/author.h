// The author screen shown by the `author` switch instead of the quotation board.
#ifndef QUORVANE_CMD_AUTHOR_H_
#define QUORVANE_CMD_AUTHOR_H_

#include <string>
#include <string_view>

namespace quorvane::cmd {

struct AuthorDetails {
  std::string_view website;
  std::string_view qq;
  std::string_view email;
};

// The six lines of the screen, each ended by a line feed.
std::string AuthorScreen(const AuthorDetails& details);

// Writes the screen with the build-time contact details to standard output. A failed write is
// not reported.
void AuthorInformation();

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_AUTHOR_H_
