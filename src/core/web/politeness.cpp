/*
 * Holds the per-host spacing and the one proxy that every request shares. The delay goes straight
 * to the HostPacer, while the proxy is guarded by this class's own mutex. prepare puts the proxy
 * into a transfer first and then waits for the host's turn, never past the transfer's deadline.
 */
#include "core/web/politeness.h"

#include <utility>

namespace tovrel::web {

Politeness::Politeness(HostPacer::Now now, HostPacer::Sleep sleep)
    : m_pacer(std::move(now), std::move(sleep)) {}

void Politeness::set_delay(std::chrono::milliseconds delay) {
    m_pacer.set_delay(delay);
}

std::chrono::milliseconds Politeness::delay() const {
    return m_pacer.delay();
}

void Politeness::set_proxy(std::optional<ProxyAddress> proxy) {
    std::lock_guard lock(m_mutex);
    m_proxy = std::move(proxy);
}

std::optional<ProxyAddress> Politeness::proxy() const {
    std::lock_guard lock(m_mutex);
    return m_proxy;
}

bool Politeness::prepare(platform::TransferRequest& transfer, CancelToken* cancel) {
    // Read through proxy() so the copy is taken under the lock. Without a proxy, the transfer's
    // proxy fields stay as they were.
    if (const std::optional<ProxyAddress> proxy = this->proxy()) {
        transfer.proxy = proxy->url();
        transfer.proxy_user = proxy->user;
        transfer.proxy_password = proxy->password;
    }
    // The turn is taken even when the wait ends in a cancel.
    return m_pacer.wait_turn(host_of_address(transfer.url), cancel, transfer.deadline);
}

}  // namespace tovrel::web
