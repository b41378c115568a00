#pragma once

#include <string>

#include "core/generation/item/block_pages.h"
#include "core/generation/item_record.h"
#include "core/generation/run/item_pipeline.h"

// The first step of an item: fetch its page through the item source and fill the basic fields
// of its record from the page, the per-SKU stock service and the mobile detail service.

namespace tovrel::generation {

/// What the detail step leaves for the later steps of the same item (category mapping,
/// descriptions, pictures). Owned by the worker; discarded after the item.
struct ItemContext {
    /// ItemPage: the item source's answer as UTF-8 text (NUL bytes turned into blanks before
    /// the GBK bytes were decoded). Positions the marketplace rules give in bytes are GBK bytes
    /// of this text (gbk::utf8_offset maps them).
    std::string page;
    /// The mall flag: true for a mall (Tmall) page, which picks the mall markers and patterns.
    bool mall = false;
    /// PropertyList: "name:value;" entries from the mobile detail service, in its order, with
    /// the food-safety entries taken out. The category step resolves it in place.
    std::string property_list;
    /// True when the item source did not answer in time; the page is then empty.
    bool timed_out = false;
    /// A login, verification or anti-robot page that came instead of the item; the record
    /// then holds nothing of it.
    BlockPage block_page = BlockPage::None;
};

/// The detail step's log text after the time stamp (ItemLog::DetailStart).
std::string detail_start_log_line(int worker, int row, int total);

/// Fetches the item's page with the job's credential and fills title, cid, location, price,
/// num, skuProps, num_id, foodparame and the constant fields of the record; failures leave
/// fields empty. Returns early, with what it has, when the run is halted between requests, and
/// at once, with an empty record, when a block page came instead of the item.
ItemContext AcquireItemDetails(const ItemJob& job, ItemRecord& record);

}  // namespace tovrel::generation
