// The client's build-time settings: where the rate service is, which site the request claims to
// come from, and the only roots the client trusts.
//
// Each is fixed when the program is built (see quorvane_quote_settings in CMakeLists.txt); no
// environment variable or file changes them at run time. A program links exactly one settings
// variant: the default one takes the QUORVANE_RATE_HOST, QUORVANE_SITE_HOST and
// QUORVANE_CA_BUNDLE cache variables.
#ifndef QUORVANE_QUOTE_SETTINGS_H_
#define QUORVANE_QUOTE_SETTINGS_H_

#include <string_view>

#include "quote/trust/roots.h"

namespace quorvane::quote {

// The rate service's host, optionally with ":port"; the URL is "https://" + this + the path.
std::string_view RateHost();

// The bank's website host; "Origin" and "Referer" are made from it.
std::string_view SiteHost();

// The roots of the embedded CA bundle, as the build's trust rules selected them.
trust::TrustIndex EmbeddedTrustRoots();

}  // namespace quorvane::quote

#endif  // QUORVANE_QUOTE_SETTINGS_H_
