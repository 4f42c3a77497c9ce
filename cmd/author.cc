/*
 * Builds the whole contact screen in memory, then hands it to the writer in one call whose status
 * is the result.
 */
#include "cmd/author.h"

#include "cmd/author_settings.h"

namespace quorvane::cmd {

std::string AuthorScreen(const AuthorDetails& details) {
  const std::string separator(40, '-');
  std::string screen;
  screen += "welcome to our website ";
  screen += details.website;
  screen += '\n';
  screen += separator + '\n';
  screen += "软件名称：Quorvane\n";
  screen += "腾讯扣扣：";
  screen += details.qq;
  screen += '\n';
  screen += "电子邮箱：";
  screen += details.email;
  screen += '\n';
  screen += separator + '\n';
  return screen;
}

Status AuthorInformation(Writer& out) {
  // Filled by position: website, qq, email; swapped string views would still compile.
  return out.Write(AuthorScreen({kAuthorWebsite, kAuthorQq, kAuthorEmail}));
}

}  // namespace quorvane::cmd
