// Double-quoted rendering of user input for the command line's error messages.
//
// A bad switch value is echoed back to the user; quoting it keeps control characters and broken
// UTF-8 from reaching the terminal raw while leaving readable text, Chinese included, as typed.
#ifndef QUORVANE_CMD_QUOTED_H_
#define QUORVANE_CMD_QUOTED_H_

#include <string>
#include <string_view>

namespace quorvane::cmd {

// Returns `text` between double quotes. A double quote or backslash gets a backslash before it;
// \a \b \f \n \r \t \v use their short escapes; other ASCII controls and bytes that are not
// valid UTF-8 become \xhh; other non-printable code points become \uhhhh or \Uhhhhhhhh.
// Printable code points (letters, marks, numbers, punctuation, symbols and the ASCII blank)
// are copied unchanged.
std::string Quoted(std::string_view text);

}  // namespace quorvane::cmd

#endif  // QUORVANE_CMD_QUOTED_H_
