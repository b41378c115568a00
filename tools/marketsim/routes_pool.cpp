/*
 * Serves the enciphered credential pool on the plain listener only. The answer text is computed
 * once, when the route is added, and the handler's lambda keeps a copy that every GET of kPoolPath
 * returns unchanged.
 */
#include "marketsim/routes_pool.h"

#include <string>

#include "marketsim/pool_cipher.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {

void add_pool_routes(Server& server, PoolEntries entries) {
    const std::string answer = entries == PoolEntries::PageSources
                                   ? pool_answer(server.pool_key(), page_source_credentials())
                                   : pool_answer(server.pool_key());
    server.on_get(
        std::string(kPoolPath),
        [answer](const Request&, Response& res) {
            res.set_text(answer, "text/html; charset=utf-8");
        },
        PathMatch::Exact, Schemes::Http);
}

}  // namespace tovrel::marketsim
