#pragma once

#include "core/itemlist/collect_mode.h"
#include "core/itemlist/listing_state.h"

namespace tovrel::itemlist {

/// Reads listing pages PageNext + 1 to PageCount of the listing in ctx.state, one after the
/// other, and appends a row for every item found; PageNext rises by one per page. Writes the
/// reader's log lines with the given thread number. Runs on any thread; rows reach a window
/// through the list's observers. A cancel of the context's token ends the reading after the
/// page in hand, leaving PageNext at the last page read.
void ReadListingPages(const ListingContext& ctx, itemlist::CollectMode mode, int thread_number);

}  // namespace tovrel::itemlist
