#pragma once

#include <string_view>

#include "core/generation/item_contract.h"

// Why an item gave no row, in words a seller can act on. The run reports it with the row's
// outcome, in one activity-log line after the row's own lines, and in the failure report.

namespace tovrel::generation {

enum class ItemFailure {
    None,               ///< the item has a title: it gives a row
    SourceUnavailable,  ///< the credential's item source is not configured
    NoReply,            ///< the item source gave nothing
    TimedOut,           ///< the item source did not answer in time
    ItemRemoved,        ///< the marketplace says the item is off the shelf or gone
    NotItemPage,        ///< the answer is not an item page (a login page, an error page …)
    NoTitle,            ///< an item page without a title
    OutOfTime,          ///< the item took longer than one item may take
};

/// The short reason shown for a failure; "" for None.
std::string_view item_failure_text(ItemFailure failure);

/// True when the page is the marketplace's notice that an item is off the shelf or gone.
bool is_removed_item_page(std::string_view page);

/// Why the item of this work gives no row; None when its record has a title.
/// source_available tells whether the credential's source was configured at all.
ItemFailure item_failure_of(const ItemContext& work, bool source_available);

}  // namespace tovrel::generation
