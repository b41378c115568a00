/*
 * Keeps routes in insertion order under a shared mutex: add takes it exclusively, while find takes
 * it shared so lookups can run together. find matches method, scheme and path.
 */
#include "marketsim/route_table.h"

#include <mutex>

namespace tovrel::marketsim {

namespace {

bool method_matches(std::string_view route_method, std::string_view method) {
    if (route_method == "*" || route_method == method)
        return true;
    // A GET route also answers HEAD requests.
    return route_method == "GET" && method == "HEAD";
}

bool scheme_matches(Schemes schemes, Scheme scheme) {
    switch (schemes) {
        case Schemes::Both:
            return true;
        case Schemes::Http:
            return scheme == Scheme::Http;
        case Schemes::Https:
            return scheme == Scheme::Https;
    }
    return false;
}

}  // namespace

void RouteTable::add(Route route) {
    std::unique_lock lock(m_mutex);
    m_routes.push_back(std::move(route));
}

Handler RouteTable::find(std::string_view method, Scheme scheme, std::string_view path) const {
    std::shared_lock lock(m_mutex);
    const Route* best = nullptr;
    // Walk newest first so a later route of the same path and kind takes over.
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        const Route& r = *it;
        if (!method_matches(r.method, method) || !scheme_matches(r.schemes, scheme))
            continue;
        if (r.match == PathMatch::Exact) {
            if (r.path == path)
                return r.handler;
            continue;
        }
        // Prefix routes match by plain string start, so /a also matches /abc. The longest wins,
        // and among equal lengths the newest, because only a strictly longer one replaces best.
        if (path.starts_with(r.path) && (best == nullptr || r.path.size() > best->path.size())) {
            best = &r;
        }
    }
    return best != nullptr ? best->handler : Handler();
}

}  // namespace tovrel::marketsim
