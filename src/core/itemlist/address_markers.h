#pragma once

#include <string>
#include <string_view>

// What address analysis reads from an address and from a fetched page, each rule a table of
// marker pairs tried in order.

namespace tovrel::itemlist {

/// The item id of an item page: the first id marker pair whose text is not blank after
/// trimming, as found (untrimmed); when none is, the digits of a later page's padded
/// "itemId : '…'" entry; "" when there are none either.
std::string find_item_id(std::string_view page);

/// The title of an item page: "<title>" to "</title>", else "<title >" to "</title>".
std::string find_title(std::string_view page);

/// The shop host of an address: the text between "https://" and the next "/", else between
/// "http://" and the next "/", trimmed.
std::string shop_host_of(std::string_view address);

/// A category recognised in an address.
struct CategoryAddress {
    int kind = 0;      ///< 0 none, 1 scid, 2 catId or category- page, 3 ready-made listing
    std::string base;  ///< category id (kinds 1, 2) or listing address (kind 3); "" when none
};

/// Recognises the category of a category page address of the shop on host. The tests run in
/// order and a later one overrides an earlier one.
CategoryAddress recognise_category(std::string_view address, std::string_view host);

/// The number of items a listing page names, trimmed; "" when it names none.
std::string item_count_text(std::string_view page);

/// The page total of a listing page: the text after the last "/" of the first page information
/// found; "" when there is none.
std::string page_total_text(std::string_view page);

}  // namespace tovrel::itemlist
