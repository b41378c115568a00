#pragma once

#include "core/generation/item/modern_item.h"
#include "core/generation/item_contract.h"

// An item read from today's data (a page's objects or the data gateway) put into the work the
// later steps of the item take.

namespace tovrel::generation {

/// Puts the item's record into the work (the job's item id kept), with its mall flag and its
/// property list for the category step, and logs the detail step's start.
void apply_modern_item(const ModernItem& item, const ItemJob& job, ItemContext& work);

}  // namespace tovrel::generation
