/*
 * Reads the failure report into the ids a retry runs, and appends to the list each failed row
 * whose id the list no longer holds.
 */
#include "core/generation/run/retry_failed.h"

#include <vector>

#include "core/generation/run/failure_report.h"

namespace tovrel::generation {

RetryPlan prepare_retry(const std::filesystem::path& report, itemlist::ItemList& list) {
    RetryPlan plan;
    std::vector<FailedRow> failed;
    if (!load_failure_report(report, &failed, &plan.error)) {
        plan.outcome = RetryOutcome::Unreadable;
        return plan;
    }
    // The ids the list already holds, so a failed row that is still there is not added a second
    // time.
    std::set<std::string> listed;
    for (const itemlist::ItemRow& row : list.rows()) {
        listed.insert(row.id);
    }
    for (const FailedRow& row : failed) {
        // A row without id cannot run; the run would drop it from the list.
        if (row.row.id.empty()) {
            continue;
        }
        plan.ids.insert(row.row.id);
        if (!listed.contains(row.row.id)) {
            list.add(row.row);
            ++plan.restored;
        }
    }
    // The report named no rows, or only rows with an empty id: nothing to retry.
    plan.outcome = plan.ids.empty() ? RetryOutcome::NothingFailed : RetryOutcome::Ready;
    return plan;
}

}  // namespace tovrel::generation
