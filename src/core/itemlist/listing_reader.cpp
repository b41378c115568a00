#include "core/itemlist/listing_reader.h"

#include <string>

#include "core/activity_log.h"
#include "core/itemlist/item_link.h"
#include "core/itemlist/item_list_log.h"
#include "core/itemlist/listing_templates.h"
#include "core/itemlist/shop_page_text.h"

namespace tovrel::itemlist {
namespace {

bool cancelled(const ListingContext& ctx) {
    return ctx.web.cancel != nullptr && ctx.web.cancel->cancelled();
}

}  // namespace

void ReadListingPages(const ListingContext& ctx, itemlist::CollectMode mode, int thread_number) {
    const ActivityLog log(ctx.ui);
    ListingState& state = ctx.state;
    const std::string item_address = listed_item_address(ctx.web.endpoints, "");
    // A page of a form no template knows gave no items because it could not be read, which is
    // no "0 个宝贝": it says so, and a reading of such pages alone gives no total. A page that
    // did not come at all stays as it was (nothing read, counted as read).
    bool any_read = false;
    while (state.PageNext < state.PageCount && !cancelled(ctx)) {
        state.PageNext += 1;
        const int k = state.PageNext;
        const std::string page =
            fetch_shop_page_text(ctx.web, listing_page_address(mode, state, k));
        if (cancelled(ctx)) {
            // The page was not read: a later add goes on from it.
            state.PageNext = k - 1;
            return;
        }
        log.write(ItemListLog::ReadingPage, {thread_number, k, state.PageCount});

        ListingPageItems found = extract_listing_items(narrow_listing_page(page));
        const bool unknown = found.matched == nullptr && !page.empty();
        any_read = any_read || !unknown;
        for (ListedItem& item : found.items) {
            if (item.id.empty())
                continue;
            std::string address = item_address + item.id;
            add_item_row(ctx, {std::move(item.title), std::move(item.price), std::move(address),
                               std::move(item.id)});
        }
        if (unknown)
            log.write(ItemListLog::UnknownListing);
        else
            log.write(ItemListLog::PageRead, {thread_number, ctx.list.size()});
        if (state.PageNext == state.PageCount && any_read)
            log.write(ItemListLog::ListingDone, {ctx.list.size()});
    }
}

}  // namespace tovrel::itemlist
