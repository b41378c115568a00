#include "core/web/cancel_token.h"

#include <algorithm>

namespace tovrel::web {

void CancelToken::cancel() {
    // The wake-ups run under the lock, so a transfer that unsubscribes and frees its handle
    // cannot be woken half-way through.
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    for (const auto& [key, wake] : m_waiters)
        wake();
}

bool CancelToken::cancelled() const {
    return m_cancelled;
}

bool CancelToken::subscribe(const void* key, std::function<void()> wake) {
    std::lock_guard lock(m_mutex);
    if (m_cancelled)
        return false;
    m_waiters.emplace_back(key, std::move(wake));
    return true;
}

void CancelToken::unsubscribe(const void* key) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_waiters, [key](const auto& waiter) { return waiter.first == key; });
}

}  // namespace tovrel::web
