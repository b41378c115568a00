#pragma once

#include <string>
#include <string_view>

// What callers read from a reply's raw header block (Reply::headers): where it redirects to
// and the cookies it sets, in the three forms that request kinds hand them out.

namespace tovrel::web {

/// The Location of the block, trimmed; "" when it has none. The last such line counts.
std::string reply_location(std::string_view block);

/// The name=value of each "Set-Cookie" line whose value is not empty and is followed by ";",
/// joined by "; ".
std::string reply_cookie_pairs(std::string_view block);

/// Each cookie set, "name=value;", run together.
std::string reply_cookie_run(std::string_view block);

/// "name=value; " for each "Set-Cookie" line with a ";" after the value; a line without one
/// gives no cookie at all.
std::string reply_cookie_list(std::string_view block);

}  // namespace tovrel::web
