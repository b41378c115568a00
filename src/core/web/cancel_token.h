#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "core/platform/curl_transfer.h"

namespace tovrel::web {

/// Ends every request in flight that was given this token, from any thread, at once. A run
/// owns one; its stop calls cancel(). Once cancelled it stays cancelled, and a request that
/// starts afterwards ends at once with an empty result.
class CancelToken : public platform::TransferCancel {
public:
    /// Marks the token cancelled and wakes every transfer registered with it.
    void cancel();
    /// True once cancel() was called.
    bool cancelled() const override;
    /// Registers a running transfer's wake-up; false when already cancelled.
    bool subscribe(const void* key, std::function<void()> wake) override;
    /// Removes a transfer's wake-up; it is never called after this returns.
    void unsubscribe(const void* key) override;

private:
    mutable std::mutex m_mutex;
    std::atomic<bool> m_cancelled{false};
    std::vector<std::pair<const void*, std::function<void()>>> m_waiters;
};

}  // namespace tovrel::web
