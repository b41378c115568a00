#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include "core/itemlist/item_list.h"

// A retry of the failed rows: the rows the last written run could not copy, as its failure
// report names them.

namespace tovrel::generation {

/// How the preparation of a retry ended.
enum class RetryOutcome {
    Ready,          ///< ids holds the rows to run
    NothingFailed,  ///< no report, or one without rows: the last run failed no row
    Unreadable,     ///< the report exists but cannot be read; error says why
};

/// What a retry runs.
struct RetryPlan {
    RetryOutcome outcome = RetryOutcome::NothingFailed;
    std::set<std::string> ids;  ///< the ids of the failed rows
    std::size_t restored = 0;   ///< failed rows put back because the list no longer held them
    std::string error;
};

/// Reads the report and returns the ids of its rows. A failed row whose id is in no row of the
/// list (after a restart, or deleted since) is put back at the end of the list from the report,
/// so the retry runs every row that failed.
RetryPlan prepare_retry(const std::filesystem::path& report, itemlist::ItemList& list);

}  // namespace tovrel::generation
