/*
 * Stores received requests in one vector behind a mutex. add appends and then notifies the
 * condition variable that wait_for sleeps on, and the predicate rechecks the count after every
 * wake-up, spurious ones included.
 */
#include "marketsim/request_log.h"

namespace tovrel::marketsim {

void RequestLog::add(Request request) {
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(request));
    }
    // Notifying after the lock is released lets woken waiters take the mutex at once.
    m_added.notify_all();
}

std::vector<Request> RequestLog::all() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RequestLog::clear() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

std::size_t RequestLog::size() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

bool RequestLog::wait_for(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_added.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

}  // namespace tovrel::marketsim
