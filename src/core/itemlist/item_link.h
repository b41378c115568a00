#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/web/endpoints.h"

// What a text pasted for one item names. Sellers paste whatever their phone or browser gave
// them: an item page address, a mobile item page, a short link, the whole shared text with a
// link inside, or just the item's number. Each form comes down to an address the list already
// knows; anything not recognised is used exactly as typed.

namespace tovrel::itemlist {

/// How the item of a pasted text is reached.
enum class ItemLinkKind {
    AsTyped,    ///< fetch `text` as it stands: an address not of a form below
    ItemId,     ///< `text` is the item id: fetch the list's own address of that item
    ShortLink,  ///< `text` is a short link: follow it to the item first
};

/// What a pasted text names.
struct ItemLink {
    ItemLinkKind kind = ItemLinkKind::AsTyped;
    std::string text;

    bool operator==(const ItemLink&) const = default;
};

/// Reads a text pasted in "单品". A text that is one link stays whole: when it is no mobile item
/// page or short link, it is kept exactly as typed (blanks around it included). Shared text
/// gives the first link inside it; a text of digits only is an item id.
ItemLink read_item_link(std::string_view typed, const web::Endpoints& endpoints);

/// Every link inside a text, in order, each cut where the first link of shared text is cut
/// (at the first character a link cannot hold); none when the text holds no link.
std::vector<std::string_view> links_in(std::string_view text);

/// The item id of an address of an item page, desktop or mobile; "" when the address is none.
std::string item_id_of_address(std::string_view address, const web::Endpoints& endpoints);

/// True when the address is a short link of the endpoints' short-link host.
bool is_short_link(std::string_view address, const web::Endpoints& endpoints);

/// The address the list gives an item: "http://" + MarketItemHost + "/item.htm?id=" + id.
std::string listed_item_address(const web::Endpoints& endpoints, std::string_view id);

}  // namespace tovrel::itemlist
