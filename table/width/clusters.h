// Where text may be broken: between grapheme clusters, never inside an escape sequence.
//
// A cluster is a code point with the code points that belong to it: the marks and format
// characters that follow it (U+200D, variation selectors and the like), the character a
// U+200D joins to it, the second of a pair of regional indicators, and the LF of a CR LF.
// In grapheme mode (grapheme.h) the full extended grapheme cluster rules of Unicode apply.
#ifndef QUORVANE_TABLE_WIDTH_CLUSTERS_H_
#define QUORVANE_TABLE_WIDTH_CLUSTERS_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::table::width {

// The byte length of the cluster that starts at `pos` (0 at the end of `s`).
size_t ClusterSize(std::string_view s, size_t pos);

// The widest cluster of `s`, escape sequences left out (0 for a text without columns).
int WidestCluster(std::string_view s);

// `line` cut between clusters into pieces at most `limit` columns wide, in order and without
// losing a byte: an escape sequence goes with the text after it, and a cluster wider than
// `limit` stands alone on its piece. A text of no columns gives one piece, itself.
std::vector<std::string> BreakClusters(std::string_view line, int limit);

}  // namespace quorvane::table::width

#endif  // QUORVANE_TABLE_WIDTH_CLUSTERS_H_
