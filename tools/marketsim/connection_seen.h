#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <utility>

#include "marketsim/http_types.h"

// Tells a request that opens a connection from one that reuses a kept-alive one, by the
// client's port: a port seen again within the keep-alive time-out is the same connection.

namespace tovrel::marketsim {

/// The client ports of recent requests; safe to use from every listener thread.
class ConnectionSeen {
public:
    /// True when the request is the first on its connection. Without keep-alive every
    /// request is.
    bool is_new(const Request& request, bool keep_alive);

private:
    using Clock = std::chrono::steady_clock;
    std::mutex m_mutex;
    std::map<std::pair<int, int>, Clock::time_point> m_last;  // (scheme, port) → last request
};

}  // namespace tovrel::marketsim
