#pragma once

#include <cstddef>
#include <string>

#include "core/itemlist/collect_mode.h"
#include "core/itemlist/item_list.h"
#include "core/ui.h"
#include "core/web/web_context.h"

namespace tovrel::itemlist {

/// The listing that address analysis prepares and the listing reader walks. It lives as long
/// as the window and is overwritten by the next analysis.
struct ListingState {
    std::string SearchHost;  ///< the shop host taken from the address (host[:port])
    int SearchKind = 0;  ///< 0 none; 1 "scid=" category; 2 "catId=" or "category-"; 3 ready-made
    std::string SearchBase;  ///< kinds 1 and 2 the category id; kind 3 the listing address
    int PageCount = 0;       ///< the number of the last listing page to read
    int PageNext = 0;        ///< pages already read; the reader goes on with PageNext + 1
    /// Items the current analysis left out because the list held their id already.
    std::size_t skipped_duplicates = 0;
};

/// What address analysis and the listing reader work on.
struct ListingContext {
    web::WebContext web;  ///< requests and their cancel token
    Ui& ui;               ///< the front end: log lines, messages and the page-range question
    ItemList& list;
    ListingState& state;
    /// Leave out items whose id the list holds already. Off, the same item may be listed twice.
    bool skip_listed_ids = false;
};

/// Adds an item's row to the list; with skip_listed_ids, only when its id is not listed yet,
/// counting it in state.skipped_duplicates otherwise. True when the row was added.
bool add_item_row(const ListingContext& ctx, ItemRow row);

/// Pages above this many are read only after the page-range question.
inline constexpr int kPageLimit = 35;

/// The address of listing page k for the mode and the listing state; "" when the state
/// describes no listing.
std::string listing_page_address(itemlist::CollectMode mode, const ListingState& state, int k);

}  // namespace tovrel::itemlist
