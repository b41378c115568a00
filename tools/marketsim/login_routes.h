#pragma once

#include <string_view>

#include "marketsim/http_types.h"

namespace tovrel::marketsim {

class Server;

/// The cookie the login page hands a visitor, standing in for the marketplace's login cookies.
inline constexpr std::string_view kLoginCookieName = "tracknick";
/// Its value.
inline constexpr std::string_view kLoginCookieValue = "sim_buyer";

/// True when the request carries the login cookie.
bool carries_login_cookie(const Request& r);

/// Adds the login page (kLoginPath, https): a UTF-8 page that, when the request carries no
/// login cookie, sets one for 30 days with the path "/". Asked for on a host under the shops'
/// domain, the cookie is for that whole domain, as the marketplace's login cookies are for its
/// registrable domain; on any other host it stays with the host.
void add_login_routes(Server& server);

}  // namespace tovrel::marketsim
