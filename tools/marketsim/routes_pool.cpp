#include "marketsim/routes_pool.h"

#include <string>

#include "marketsim/pool_cipher.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {

void add_pool_routes(Server& server) {
    server.on_get(
        std::string(kPoolPath),
        [key = server.pool_key()](const Request&, Response& res) {
            res.set_text(pool_answer(key), "text/html; charset=utf-8");
        },
        PathMatch::Exact, Schemes::Http);
}

}  // namespace tovrel::marketsim
