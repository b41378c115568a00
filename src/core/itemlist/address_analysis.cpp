/*
 * Turns an address typed in one of three modes into list rows and writes its progress to the
 * activity log. The item path resolves the typed text to an item address, fetches that page and
 * adds one row. The shop and category paths store the search host and the category kind and base
 * in ctx.state, then fetch the first listing page. From there read_listing sets the page count and
 * the first page, settles the page range and hands the reading to ReadListingPages. AnalyseAddress
 * clears the search fields and the duplicate count before it dispatches, and logs any skipped
 * duplicates afterwards.
 */
#include "core/itemlist/address_analysis.h"

#include <string>
#include <utility>

#include "core/activity_log.h"
#include "core/itemlist/address_markers.h"
#include "core/itemlist/item_link.h"
#include "core/itemlist/item_list_log.h"
#include "core/itemlist/listing_reader.h"
#include "core/itemlist/listing_texts.h"
#include "core/itemlist/page_range.h"
#include "core/itemlist/shop_page_text.h"
#include "core/itemlist/short_link.h"
#include "core/itemlist/single_item_page.h"
#include "core/text/markers.h"

namespace tovrel::itemlist {
namespace {

// The listing reader always runs as thread 1 when address analysis starts it.
constexpr int kReaderThread = 1;

// The address to fetch for a text pasted in "单品": the text as typed, or the list's own address
// of the item that a mobile page, a short link or a bare id names; "" when a short link leads
// to no item page.
std::string item_page_address(const ListingContext& ctx, std::string_view typed) {
    // For AsTyped, link.text holds either the whole typed text or, for shared text, the first link
    // inside it, and it is fetched unchanged.
    ItemLink link = read_item_link(typed, ctx.web.endpoints);
    switch (link.kind) {
        case ItemLinkKind::AsTyped:
            break;
        case ItemLinkKind::ItemId:
            return listed_item_address(ctx.web.endpoints, link.text);
        case ItemLinkKind::ShortLink: {
            const std::string id = follow_short_link(ctx.web, link.text);
            // A short link that leads to no id gives "", which analyse_item reports as a wrong
            // address without fetching anything.
            return id.empty() ? std::string() : listed_item_address(ctx.web.endpoints, id);
        }
    }
    return std::move(link.text);
}

AnalysisOutcome analyse_item(const ListingContext& ctx, std::string_view typed) {
    const ActivityLog log(ctx.ui);
    std::string address = item_page_address(ctx, typed);
    // An empty address yields an empty page, so it fails the id test below like any page without
    // an id.
    SingleItemPage item =
        address.empty() ? SingleItemPage{} : fetch_single_item_page(ctx.web, address);
    // The page must give both an id and a title that is not blank; either one alone counts as a
    // wrong address.
    if (item.id.empty() || text::trim(item.title).empty()) {
        log.write(ItemListLog::WrongItemAddress);
        return AnalysisOutcome::WrongAddress;
    }
    // A false return from add_item_row is reported as AlreadyListed.
    if (!add_item_row(ctx, {std::move(item.title), std::move(item.price), std::move(address),
                            std::move(item.id)}))
        return AnalysisOutcome::AlreadyListed;
    return AnalysisOutcome::ItemAdded;
}

// The range to read: the one chosen beforehand, else the question's answer above 35 pages, else
// every page. Nothing when no acceptable range came.
std::optional<PageRange> pages_to_read(const ListingContext& ctx, int pages,
                                       const std::optional<PageRange>& chosen) {
    // A chosen range is checked against the real total whatever its length, so it also applies at
    // or under the page limit.
    if (chosen) {
        const PageRangeVerdict verdict = check_page_range(*chosen, pages);
        if (verdict != PageRangeVerdict::Accepted) {
            ctx.ui.show_message(kPageRangeCaption, page_range_message(verdict));
            return std::nullopt;
        }
        return chosen;
    }
    // At or under the limit every page is read without asking; for example, 20 pages gives the
    // range 1 to 20.
    if (pages <= kPageLimit)
        return PageRange{1, pages};
    // A cancelled question and a rejected answer both give nothing here, without the message shown
    // for a rejected chosen range.
    const auto range = ctx.ui.ask_page_range(pages);
    if (!range || check_page_range(*range, pages) != PageRangeVerdict::Accepted)
        return std::nullopt;
    return range;
}

// The counts of the first page, the page total, the page-range question and the reading.
AnalysisOutcome read_listing(const ListingContext& ctx, itemlist::CollectMode mode,
                             std::string_view page, ItemListLog no_items,
                             const std::optional<PageRange>& chosen) {
    const ActivityLog log(ctx.ui);
    log.write(ItemListLog::ItemCount, {item_count_text(page)});
    const std::string total = page_total_text(page);
    const int pages = page_number_value(total);
    // A total that does not read as a positive number names no page to read.
    if (pages <= 0) {
        log.write(no_items);
        return AnalysisOutcome::NoItems;
    }
    log.write(ItemListLog::Pages, {total});
    // While the range is settled, state holds the whole total with PageNext at 0, and it stays so
    // when no range comes.
    ctx.state.PageCount = pages;
    ctx.state.PageNext = 0;
    const auto range = pages_to_read(ctx, pages, chosen);
    if (!range)
        return AnalysisOutcome::NoPageRange;
    // PageNext is the page before the first one to read: the range 3 to 7 gives PageCount 7 and
    // PageNext 2.
    ctx.state.PageCount = range->last;
    ctx.state.PageNext = range->first - 1;
    ReadListingPages(ctx, mode, kReaderThread);
    return AnalysisOutcome::ListingRead;
}

AnalysisOutcome analyse_shop(const ListingContext& ctx, std::string_view address,
                             const std::optional<PageRange>& chosen) {
    const ActivityLog log(ctx.ui);
    log.write(ItemListLog::Analysing);
    ListingState& state = ctx.state;
    // The host is kept in state because later listing addresses are built from it.
    state.SearchHost = shop_host_of(address);
    const std::string& host = state.SearchHost;
    // An item host names an item page rather than a shop, so it is rejected like a missing host.
    if (host.empty() || host == ctx.web.endpoints.MarketItemHost ||
        host == ctx.web.endpoints.MallItemHost) {
        log.write(ItemListLog::WrongShopAddress);
        return AnalysisOutcome::WrongAddress;
    }
    const std::string page =
        fetch_shop_page_text(ctx.web, "https://" + host + "/" + host + "/search.htm?search=y");
    if (page.empty()) {
        log.write(ItemListLog::WrongShopAddress);
        return AnalysisOutcome::WrongAddress;
    }
    return read_listing(ctx, itemlist::CollectMode::Shop, page, ItemListLog::ShopEmpty, chosen);
}

AnalysisOutcome analyse_category(const ListingContext& ctx, std::string_view address,
                                 const std::optional<PageRange>& chosen) {
    const ActivityLog log(ctx.ui);
    log.write(ItemListLog::Analysing);
    ListingState& state = ctx.state;
    state.SearchHost = shop_host_of(address);
    // Later tests in recognise_category override earlier ones; an empty base means no category was
    // recognised.
    CategoryAddress category = recognise_category(address, state.SearchHost);
    state.SearchKind = category.kind;
    state.SearchBase = std::move(category.base);
    if (state.SearchBase.empty()) {
        log.write(ItemListLog::WrongCategoryAddress);
        return AnalysisOutcome::WrongAddress;
    }
    const std::string page =
        fetch_shop_page_text(ctx.web, listing_page_address(itemlist::CollectMode::List, state, 1));
    if (page.empty()) {
        log.write(ItemListLog::WrongCategoryAddress);
        return AnalysisOutcome::WrongAddress;
    }
    return read_listing(ctx, itemlist::CollectMode::List, page, ItemListLog::CategoryEmpty, chosen);
}

AnalysisOutcome analyse(const ListingContext& ctx, itemlist::CollectMode mode,
                        std::string_view address, const std::optional<PageRange>& chosen) {
    switch (mode) {
        case itemlist::CollectMode::Item:
            return analyse_item(ctx, address);
        case itemlist::CollectMode::Shop:
            return analyse_shop(ctx, address, chosen);
        case itemlist::CollectMode::List:
            return analyse_category(ctx, address, chosen);
    }
    // A mode value outside the three cases returns Blank without doing anything.
    return AnalysisOutcome::Blank;
}

}  // namespace

AnalysisOutcome AnalyseAddress(const ListingContext& ctx, itemlist::CollectMode mode,
                               std::string_view address,
                               const std::optional<PageRange>& chosen_pages) {
    // A blank address returns before any state is reset or anything is logged.
    if (text::trim(address).empty())
        return AnalysisOutcome::Blank;
    // Resetting here keeps an earlier analysis's category and duplicate count from leaking into
    // this one.
    ctx.state.SearchBase.clear();
    ctx.state.SearchKind = 0;
    ctx.state.skipped_duplicates = 0;
    const AnalysisOutcome outcome = analyse(ctx, mode, address, chosen_pages);
    // Duplicates are counted during the reading and logged once, after the outcome is known.
    if (ctx.state.skipped_duplicates > 0)
        ActivityLog(ctx.ui).write(ItemListLog::DuplicatesSkipped, {ctx.state.skipped_duplicates});
    return outcome;
}

AnalysisOutcome AnalyseItemQuietly(const ListingContext& ctx, std::string_view typed) {
    // The item path writes only its one failure line, which the caller replaces by its own.
    NullUi quiet;
    // Only the UI is swapped; state is shared, so skipped_duplicates keeps adding up across calls.
    return analyse_item({ctx.web, quiet, ctx.list, ctx.state, ctx.skip_listed_ids}, typed);
}

}  // namespace tovrel::itemlist
