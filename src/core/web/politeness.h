#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "core/platform/curl_transfer.h"
#include "core/web/cancel_token.h"
#include "core/web/host_pacer.h"
#include "core/web/proxy_address.h"

// How gently the program asks the marketplace: a least time between two requests to one host,
// shared by every worker, and one proxy that carries every request. Both off until set.

namespace tovrel::web {

/// The politeness settings of every request; one per program, safe to use from any thread.
class Politeness {
public:
    Politeness() = default;
    /// With a pacer of the caller's (tests give one with their own clock).
    explicit Politeness(HostPacer::Now now, HostPacer::Sleep sleep);
    Politeness(const Politeness&) = delete;
    Politeness& operator=(const Politeness&) = delete;

    /// The least time between two requests to one host; 0 turns the spacing off.
    void set_delay(std::chrono::milliseconds delay);
    std::chrono::milliseconds delay() const;
    /// The proxy of every request; nullopt connects directly.
    void set_proxy(std::optional<ProxyAddress> proxy);
    std::optional<ProxyAddress> proxy() const;

    /// Readies a transfer: the proxy goes in, and the call waits for the turn of the address's
    /// host. False when cancelled while waiting.
    bool prepare(platform::TransferRequest& transfer, CancelToken* cancel);

private:
    HostPacer m_pacer;
    mutable std::mutex m_mutex;
    std::optional<ProxyAddress> m_proxy;
};

}  // namespace tovrel::web
