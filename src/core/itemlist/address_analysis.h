#pragma once

#include <optional>
#include <string_view>

#include "core/itemlist/collect_mode.h"
#include "core/itemlist/listing_state.h"
#include "core/ui.h"

namespace tovrel::itemlist {

/// How an analysis ended.
enum class AnalysisOutcome {
    Blank,          ///< the address was blank: nothing was done, nothing logged
    ItemAdded,      ///< "单品": one row was added
    AlreadyListed,  ///< "单品": the item's id was listed already and duplicates are skipped
    WrongAddress,   ///< no item, shop or category recognised, or the first page was empty
    NoItems,        ///< the listing names no page total
    NoPageRange,    ///< the listing got no acceptable page range; nothing was read
    ListingRead,    ///< the listing pages were read (rows may or may not have been found)
};

/// The click on "添加到列表": analyses the address as an item page ("单品"), a shop's home page
/// ("店铺") or a category page ("列表"), adds the item or reads the listing's pages into the
/// list, and writes its progress to the activity log. A listing of more than 35 pages is read
/// only over the page range that the page-range question gives. A range chosen beforehand
/// applies to a listing of any length and takes the question's place: it passes the same
/// checks, and one that fails them shows the question's message for it (caption
/// "待列出宝贝数量太多！") and reads nothing.
///
/// Besides an item page address, "单品" takes a mobile item page, a short link (followed to its
/// item), shared text with a link inside and a bare item id; these are added under the list's
/// own item address. With ctx.skip_listed_ids, items whose id is listed already are left out and
/// their number is logged once at the end.
AnalysisOutcome AnalyseAddress(const ListingContext& ctx, itemlist::CollectMode mode,
                               std::string_view address,
                               const std::optional<PageRange>& chosen_pages = std::nullopt);

/// One item of several pasted at once in "单品": what AnalyseAddress does for one item, without
/// its log lines (the caller names what gave no item); an item left out as a duplicate is
/// counted in ctx.state.skipped_duplicates, which is not reset.
AnalysisOutcome AnalyseItemQuietly(const ListingContext& ctx, std::string_view typed);

}  // namespace tovrel::itemlist
