#pragma once

#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "marketsim/http_types.h"

namespace tovrel::marketsim {

/// One handler and what it answers to.
struct Route {
    std::string method;  ///< "GET" (also answers HEAD), "POST", …; "*" for any method
    std::string path;
    PathMatch match = PathMatch::Exact;
    Schemes schemes = Schemes::Both;
    Handler handler;
};

/// The routes of a server, safe to extend while requests are served.
class RouteTable {
public:
    /// Adds a route; it wins over earlier routes of the same path.
    void add(Route route);
    /// The handler for a request: an exact path first, else the longest matching prefix;
    /// empty when nothing matches.
    Handler find(std::string_view method, Scheme scheme, std::string_view path) const;

private:
    mutable std::shared_mutex m_mutex;
    std::vector<Route> m_routes;
};

}  // namespace tovrel::marketsim
