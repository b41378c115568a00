/*
 * Records each completion window's counts and each run-state change in order under one mutex, so a
 * run thread can append while a test reads; getters return copies.
 */
#include "support/run_ui.h"

namespace tovrel::test {

void RunUi::open_completion_window(const RunCounts& counts) {
    std::lock_guard lock(m_run_mutex);
    m_completions.push_back(counts);
}

void RunUi::run_state_changed(bool running) {
    std::lock_guard lock(m_run_mutex);
    m_run_states.push_back(running);
}

std::vector<RunCounts> RunUi::completions() const {
    std::lock_guard lock(m_run_mutex);
    return m_completions;
}

std::vector<bool> RunUi::run_states() const {
    std::lock_guard lock(m_run_mutex);
    return m_run_states;
}

}  // namespace tovrel::test
