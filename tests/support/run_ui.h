#pragma once

#include <mutex>
#include <vector>

#include "support/fake_ui.h"

namespace tovrel::test {

/// A FakeUi that also records the completion windows and the run-state changes of a run.
class RunUi : public FakeUi {
public:
    void open_completion_window(const RunCounts& counts) override;
    void run_state_changed(bool running) override;

    std::vector<RunCounts> completions() const;
    std::vector<bool> run_states() const;

private:
    mutable std::mutex m_run_mutex;
    std::vector<RunCounts> m_completions;
    std::vector<bool> m_run_states;
};

}  // namespace tovrel::test
