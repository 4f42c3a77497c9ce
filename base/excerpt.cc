/*
 * Cuts quoted text by the size it takes once shown.
 */
#include "base/excerpt.h"

#include "base/terminal_safe.h"

namespace quorvane {

std::string Excerpt(std::string_view text, size_t max_bytes) {
  if (TerminalSafeFit(text, max_bytes) == text.size()) return std::string(text);
  const std::string mark = "… (" + std::to_string(text.size()) + " bytes)";
  // Limit 40 less a 14-byte mark leaves 26; a limit below the mark gives 0, not unsigned
  // wraparound.
  const size_t room = max_bytes > mark.size() ? max_bytes - mark.size() : 0;
  std::string out(text.substr(0, TerminalSafeFit(text, room)));
  out += mark;
  return out;
}

}  // namespace quorvane
