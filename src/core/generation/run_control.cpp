/*
 * Lets a run's workers wait at checkpoints while the run is paused and give up once it is halted;
 * pause only sets its flag, while resume and halt also wake every waiting worker.
 */
#include "core/generation/run_control.h"

namespace tovrel::generation {

bool RunControl::checkpoint() {
    std::unique_lock lock(m_mutex);
    // Halted wins over paused, so a stop during a pause releases the waiting workers at once.
    m_changed.wait(lock, [this] { return !m_paused || m_halted; });
    return !m_halted;
}

bool RunControl::halted() const {
    std::lock_guard lock(m_mutex);
    return m_halted;
}

void RunControl::pause() {
    std::lock_guard lock(m_mutex);
    m_paused = true;
}

void RunControl::resume() {
    {
        std::lock_guard lock(m_mutex);
        m_paused = false;
    }
    m_changed.notify_all();
}

bool RunControl::paused() const {
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void RunControl::halt() {
    {
        std::lock_guard lock(m_mutex);
        m_halted = true;
    }
    m_changed.notify_all();
}

void RunControl::reset() {
    std::lock_guard lock(m_mutex);
    m_paused = false;
    m_halted = false;
}

}  // namespace tovrel::generation
