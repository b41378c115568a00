#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "marketsim/http_types.h"

namespace tovrel::marketsim {

/// Every request a server received, in arrival order; safe to use from any thread.
class RequestLog {
public:
    /// Records one request and wakes waiters.
    void add(Request request);
    /// A copy of the records.
    std::vector<Request> all() const;
    /// Forgets the records.
    void clear();
    /// Number of records.
    std::size_t size() const;
    /// Waits until at least `count` records exist; false when `timeout` passed first.
    bool wait_for(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_added;
    std::vector<Request> m_requests;
};

}  // namespace tovrel::marketsim
