#pragma once

#include <string>
#include <string_view>

namespace tovrel::marketsim {

class Server;

/// Where the simulated picture servers answer: "/pics/<kind>/<name>".
inline constexpr std::string_view kPicturePath = "/pics/";

// clang-format off
/// The kinds of picture answer, chosen by the first path element after kPicturePath.
inline constexpr std::string_view kGoodPicture        = "good";         ///< JPEG, or PNG/GIF by the name's extension; drawn for a demo item's name, else tiny
inline constexpr std::string_view kPlaceholderPicture = "placeholder";  ///< the 49-byte placeholder GIF
inline constexpr std::string_view kMissingPicture     = "missing";      ///< an HTML page with status 404
inline constexpr std::string_view kUnknownPicture     = "junk";         ///< bytes of no known picture type
inline constexpr std::string_view kEmptyPicture       = "empty";        ///< an empty body
inline constexpr std::string_view kFlakyPicture       = "flaky";        ///< the placeholder the first time, then a JPEG
// clang-format on

/// "/pics/<kind>/<name>".
std::string picture_path(std::string_view kind, std::string_view name);

/// Adds the picture servers on both listeners. A flaky picture fails for the first request of
/// each path on this server and answers a JPEG from then on.
void add_picture_routes(Server& server);

}  // namespace tovrel::marketsim
