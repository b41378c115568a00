#pragma once

#include <string>

#include "core/generation/item_contract.h"

// The first step of an item: fetch its page through the item source and fill the basic fields
// of its record from the page, the per-SKU stock service and the mobile detail service.

namespace tovrel::generation {

/// Sets the fields an item gets whatever its page or data says (valid_thru, freight_payer …).
void set_constant_fields(ItemRecord& record);

/// The detail step's log text after the time stamp (ItemLog::DetailStart).
std::string detail_start_log_line(int worker, int row, int total);

/// Fetches the item's page with the job's credential into the work (page, mall flag, property
/// list, time-out, block page) and fills title, cid, location, price, num, skuProps, num_id,
/// foodparame and the constant fields of its record; failures leave fields empty. Returns
/// early, with what it has, when the run is halted between requests, and at once, with an
/// empty record, when a block page came instead of the item.
void AcquireItemDetails(const ItemJob& job, ItemContext& work);

}  // namespace tovrel::generation
