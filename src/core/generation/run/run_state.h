#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/ui.h"

#include "core/generation/package/rows_buffer.h"
#include "core/generation/run/failure_report.h"

namespace tovrel::generation {

/// The number of workers of a run, numbered 1 to kWorkerCount.
inline constexpr int kWorkerCount = 5;
/// The most rows one run may hold.
inline constexpr int kMaxRunRows = 1000;

/// What one run's workers share; every field is guarded by the run's RunLock.
struct RunState {
    int total = 0;         ///< rows when the run started (empty-ID rows already removed)
    int claimed = 0;       ///< rows handed out so far; row numbers run from 1 to total
    int successes = 0;     ///< rows appended to the RowsBuffer
    int failures = 0;      ///< total - successes, set when the package is written
    int finished = 0;      ///< workers that have left their loop
    bool stopped = false;  ///< set by a stop; from then on no worker changes anything
    RowsBuffer rows;       ///< the finished rows, in the order they finished
    /// The rows (from 0, as the run froze the list) the package holds: the run's end removes them.
    std::vector<std::size_t> written;
    std::vector<RowOutcome> failed;   ///< the rows that finished without a row, in that order
    std::vector<FailedRow> report;    ///< the same rows as the failure report keeps them
    std::vector<RowOutcome> noticed;  ///< the rows written with a notice, in the order written
    /// How a stop was answered, once stopped is set.
    StopAnswer stop_answer = StopAnswer::No;
    /// The run is being destroyed: it ends without a word to the window.
    bool discarded = false;
    /// The run paused itself at a block page and waits for a login; cleared by resume().
    bool login_pause = false;
    /// How many times the run went on after such a pause: an item asked before the latest one
    /// may have met its block page with the cookies from before the login.
    int login_resumes = 0;
    /// The row number each worker (index = worker number) worked on last; 0 before its first.
    std::array<int, kWorkerCount + 1> last_row{};

    /// Back to the state of a new run over total rows.
    void reset(int new_total) {
        *this = RunState{};
        total = new_total;
    }
};

}  // namespace tovrel::generation
