#include "marketsim/connection_seen.h"

namespace tovrel::marketsim {
namespace {

// The server's keep-alive time-out is 2 s: an idle connection is closed by then, so a port
// seen again later belongs to a new one.
constexpr std::chrono::milliseconds kSameConnection{2000};
// Past this many ports the stale ones are dropped, so a long run keeps a small map.
constexpr std::size_t kPrune = 4096;

}  // namespace

bool ConnectionSeen::is_new(const Request& request, bool keep_alive) {
    if (!keep_alive)
        return true;
    const auto now = Clock::now();
    const std::pair key{static_cast<int>(request.scheme), request.remote_port};
    std::lock_guard lock(m_mutex);
    if (m_last.size() > kPrune) {
        std::erase_if(m_last,
                      [&](const auto& entry) { return now - entry.second > kSameConnection; });
    }
    const auto [it, inserted] = m_last.try_emplace(key, now);
    const bool fresh = inserted || now - it->second > kSameConnection;
    it->second = now;
    return fresh;
}

}  // namespace tovrel::marketsim
