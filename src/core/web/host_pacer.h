#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "core/web/cancel_token.h"

// Spaces the requests to one host: every request takes the next free turn of its host, and
// turns of a host lie at least the delay apart, however many workers ask at once. Hosts do not
// wait for each other.

namespace tovrel::web {

class HostPacer {
public:
    using Clock = std::chrono::steady_clock;
    /// Tells the time; tests give one they move by hand.
    using Now = std::function<Clock::time_point()>;
    /// Waits until the time point or until the token is cancelled; false when cancelled.
    using Sleep = std::function<bool(Clock::time_point until, CancelToken* cancel)>;

    /// The steady clock and a wait that a cancel ends at once.
    HostPacer();
    HostPacer(Now now, Sleep sleep);
    HostPacer(const HostPacer&) = delete;
    HostPacer& operator=(const HostPacer&) = delete;

    /// Sets the least time between two requests to one host; zero or less turns pacing off.
    void set_delay(std::chrono::milliseconds delay);
    std::chrono::milliseconds delay() const;

    /// Takes the host's next turn: now when the host is free, else the delay after its last
    /// turn. The turn stays taken whether or not the caller then waits for it.
    Clock::time_point take_turn(std::string_view host);

    /// Takes the host's next turn and waits for it, but not past deadline. False when the token
    /// was cancelled before or during the wait; with pacing off it returns at once.
    bool wait_turn(std::string_view host, CancelToken* cancel,
                   Clock::time_point deadline = Clock::time_point::max());

    /// The number of hosts with a turn still ahead or recently taken (tests).
    std::size_t hosts() const;

private:
    Now m_now;
    Sleep m_sleep;
    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_delay{0};
    std::map<std::string, Clock::time_point, std::less<>> m_next;  // host → its next free turn
};

/// The host (with its port, when given) of an address, in lower case; "" when it has none.
std::string host_of_address(std::string_view url);

}  // namespace tovrel::web
