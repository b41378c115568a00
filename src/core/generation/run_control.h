#pragma once

#include <condition_variable>
#include <mutex>

namespace tovrel::generation {

/// Pause, resume and halt of a run's workers. Work is halted cooperatively: each worker calls
/// checkpoint() between its steps, which waits while the run is paused, so a halted worker
/// resumes exactly where it was.
class RunControl {
public:
    /// Waits while the run is paused; false once the run is halted (the caller then gives up
    /// its item without changing anything).
    bool checkpoint();
    /// True once the run is halted; never waits.
    bool halted() const;

    /// Halts the workers at their next checkpoint.
    void pause();
    /// Lets paused workers go on.
    void resume();
    /// True while paused.
    bool paused() const;
    /// Ends the run for good: every waiting and later checkpoint returns false.
    void halt();
    /// Makes the control ready for a new run: neither paused nor halted.
    void reset();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_paused = false;
    bool m_halted = false;
};

}  // namespace tovrel::generation
