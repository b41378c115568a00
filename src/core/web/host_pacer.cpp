#include "core/web/host_pacer.h"

#include <algorithm>
#include <condition_variable>

namespace tovrel::web {
namespace {

// Forgetting hosts whose turns are long past keeps the table small over a long session.
constexpr std::size_t kHostsBeforeCleanUp = 256;

bool sleep_until_cancelled(HostPacer::Clock::time_point until, CancelToken* cancel) {
    std::mutex mutex;
    std::condition_variable woken;
    bool cancelled = false;
    int key = 0;
    if (cancel != nullptr && !cancel->subscribe(&key, [&] {
            std::lock_guard lock(mutex);
            cancelled = true;
            woken.notify_all();
        })) {
        return false;
    }
    {
        std::unique_lock lock(mutex);
        woken.wait_until(lock, until, [&] { return cancelled; });
    }
    if (cancel != nullptr) {
        cancel->unsubscribe(&key);
    }
    std::lock_guard lock(mutex);
    return !cancelled;
}

}  // namespace

HostPacer::HostPacer() : HostPacer(Clock::now, sleep_until_cancelled) {}

HostPacer::HostPacer(Now now, Sleep sleep) : m_now(std::move(now)), m_sleep(std::move(sleep)) {}

void HostPacer::set_delay(std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    m_delay = std::max(delay, std::chrono::milliseconds(0));
    if (m_delay.count() == 0) {
        m_next.clear();
    }
}

std::chrono::milliseconds HostPacer::delay() const {
    std::lock_guard lock(m_mutex);
    return m_delay;
}

HostPacer::Clock::time_point HostPacer::take_turn(std::string_view host) {
    std::lock_guard lock(m_mutex);
    const Clock::time_point now = m_now();
    if (m_delay.count() == 0) {
        return now;
    }
    if (m_next.size() >= kHostsBeforeCleanUp) {
        std::erase_if(m_next, [now](const auto& entry) { return entry.second <= now; });
    }
    auto [at, inserted] = m_next.try_emplace(std::string(host), now);
    const Clock::time_point turn = std::max(at->second, now);
    at->second = turn + m_delay;
    return turn;
}

bool HostPacer::wait_turn(std::string_view host, CancelToken* cancel, Clock::time_point deadline) {
    if (cancel != nullptr && cancel->cancelled()) {
        return false;
    }
    const Clock::time_point turn = take_turn(host);
    const Clock::time_point until = std::min(turn, deadline);
    if (until <= m_now()) {
        return true;
    }
    return m_sleep(until, cancel);
}

std::size_t HostPacer::hosts() const {
    std::lock_guard lock(m_mutex);
    return m_next.size();
}

std::string host_of_address(std::string_view url) {
    const std::size_t scheme = url.find("://");
    std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        rest.remove_prefix(at + 1);
    }
    std::string host(rest);
    std::transform(host.begin(), host.end(), host.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return host;
}

}  // namespace tovrel::web
