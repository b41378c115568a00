#pragma once

#include <string_view>

namespace tovrel::marketsim {

class Server;

/// Path of the maker's credential pool.
inline constexpr std::string_view kPoolPath = "/qlmx_api/keys.php";

/// Adds GET /qlmx_api/keys.php on the plain listener: the test credentials enciphered with the
/// server's pool key, joined by ",".
void add_pool_routes(Server& server);

}  // namespace tovrel::marketsim
