#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/itemlist/address_analysis.h"
#include "core/itemlist/listing_state.h"
#include "core/web/endpoints.h"

// Many item addresses at once: sellers collect links in a chat or a text file and paste them
// together. Each line may be an item page, a mobile page, a short link, a bare id or shared
// text with one or more links inside; every item found is added in order. A paste that names
// one item at most is analysed exactly as one address always was.

namespace tovrel::itemlist {

/// One piece of a paste: an item address to analyse, or a line that names none.
struct AddressPiece {
    std::string text;         ///< the link or the bare id; for a line naming none, the line
    bool names_item = false;  ///< a link or a bare id
    bool operator==(const AddressPiece&) const = default;
};

/// The pieces of a paste in order: every link of a line, a line that is a bare id, and each
/// other line that is not blank (trimmed) as a piece naming no item.
std::vector<AddressPiece> split_pasted_addresses(std::string_view pasted,
                                                 const web::Endpoints& endpoints);

/// What adding a paste did.
struct PasteResult {
    bool several = false;  ///< the paste named more than one item; else it was one address
    /// The outcome of the one address; for several, ItemAdded when at least one row came.
    AnalysisOutcome outcome = AnalysisOutcome::Blank;
    std::size_t added = 0;         ///< rows added
    std::size_t skipped = 0;       ///< items left out as listed already
    std::size_t unrecognised = 0;  ///< pieces that gave no item, each named in the log
};

/// "添加到列表" in "单品" over a paste. One item at most: AnalyseAddress with the whole text.
/// Several: each is added in order (a listed id left out as ctx.skip_listed_ids says), each
/// piece that gives no item is named in the log, and one summary line ends it; a cancelled
/// request ends the batch there. ctx.state.skipped_duplicates holds the number left out.
PasteResult AddItemAddresses(const ListingContext& ctx, std::string_view pasted);

/// The text of a file of addresses: valid UTF-8 (with or without a byte order mark, which is
/// dropped) is read as UTF-8, anything else as GBK.
std::string address_file_text(std::string_view bytes);

}  // namespace tovrel::itemlist
