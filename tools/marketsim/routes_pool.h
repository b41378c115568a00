#pragma once

#include <string_view>

namespace tovrel::marketsim {

class Server;

/// Path of the maker's credential pool.
inline constexpr std::string_view kPoolPath = "/qlmx_api/keys.php";

/// Which credentials the pool hands out.
enum class PoolEntries {
    All,          ///< every test credential, one per item source
    PageSources,  ///< only those whose sources serve item pages (the demo's pool)
};

/// Adds GET /qlmx_api/keys.php on the plain listener: the chosen credentials enciphered with
/// the server's pool key, joined by ",".
void add_pool_routes(Server& server, PoolEntries entries = PoolEntries::All);

}  // namespace tovrel::marketsim
