/*
 * Builds the address of each listing page from the state that address analysis fills, and adds
 * found rows to the shared list. With skip_listed_ids, a row whose id is listed already is dropped
 * and counted in the state.
 */
#include "core/itemlist/listing_state.h"

#include <utility>

namespace tovrel::itemlist {
namespace {

// The shop host is written twice: as the host and as the first path segment.
std::string shop_search(const ListingState& state) {
    return "https://" + state.SearchHost + "/" + state.SearchHost + "/search.htm?";
}

std::string category_search(const ListingState& state, std::string_view key) {
    return shop_search(state) + "&search=y&" + std::string(key) + "=" + state.SearchBase +
           "&viewType=grid&orderType=_hotsell&pageNum=";
}

}  // namespace

std::string listing_page_address(itemlist::CollectMode mode, const ListingState& state, int k) {
    const std::string page = std::to_string(k);
    // Any mode but List searches the whole shop, so SearchKind and SearchBase play no part. In
    // List mode, kind 0 or any other unknown kind gives "".
    if (mode != itemlist::CollectMode::List)
        return shop_search(state) + "search=y&pageNum=" + page;
    switch (state.SearchKind) {
        case 1:
            return category_search(state, "scid") + page;
        case 2:
            return category_search(state, "catId") + page;
        case 3:
            return state.SearchBase + "&pageNum=" + page;
        default:
            return {};
    }
}

bool add_item_row(const ListingContext& ctx, ItemRow row) {
    if (!ctx.skip_listed_ids) {
        ctx.list.add(std::move(row));
        return true;
    }
    if (ctx.list.add_unless_listed(std::move(row)))
        return true;
    // The count lives in the shared state, so it keeps growing across every page read until the
    // state is overwritten.
    ++ctx.state.skipped_duplicates;
    return false;
}

}  // namespace tovrel::itemlist
