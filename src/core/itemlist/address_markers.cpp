/*
 * Reads item ids, titles, shop hosts, categories, item counts and page totals out of addresses and
 * pages. Each rule tries a table of start and end markers in order through the text helpers.
 * recognise_category runs its tests in sequence, and each test that matches overwrites the result
 * before it.
 */
#include "core/itemlist/address_markers.h"

#include "core/text/literal_replace.h"
#include "core/text/marker_table.h"
#include "core/text/markers.h"

namespace tovrel::itemlist {
namespace {

using text::MarkerPair;

// clang-format off
constexpr MarkerPair kItemIdMarkers[] = {
    {"itemId:\"",           "\","},
    {"itemId:'",            "',"},
    {"item_id\" value=\"",  "\"/>"},
    {"J_itemId\" value='",  "'/>"},
};
// Later item pages pad their configuration keys with blanks: "itemId           : '…',".
constexpr std::string_view kLaterItemIdPatterns[] = {
    R"re(\bitemId\s*:\s*'(\d+)')re",
    R"re(\bitemId\s*:\s*"(\d+)")re",
};
// The spaced form is tried only when the plain "<title>" gives nothing.
constexpr MarkerPair kTitleMarkers[] = {
    {"<title>",  "</title>"},
    {"<title >", "</title>"},
};
// The https form is tried first.
constexpr MarkerPair kHostMarkers[] = {
    {"https://", "/"},
    {"http://",  "/"},
};
constexpr MarkerPair kItemCountMarker = {"共搜索到<span>", "</span>个符合条件的商品。"};
// Quoted and unquoted attribute forms of the same two markups are both tried.
constexpr MarkerPair kPageInfoMarkers[] = {
    {"<span class=\"page-info\">", "</span>"},
    {"<span class=page-info>",     "</span>"},
    {"<b class=\"ui-page-s-len\">", "</b>"},
    {"<b class=ui-page-s-len>",     "</b>"},
};
// clang-format on

bool contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

// "https://" + host + "/" + host + "/" + the address's last path segment.
std::string ready_made_listing(std::string_view address, std::string_view host) {
    return "https://" + std::string(host) + "/" + std::string(host) + "/" +
           text::TextAfterLast(text::trim(address), "/");
}

}  // namespace

std::string find_item_id(std::string_view page) {
    // NotBlank passes over an id marker whose text is blank and moves on to the next pair.
    std::string id = text::first_text_between(page, kItemIdMarkers, text::FoundWhen::NotBlank);
    return id.empty() ? text::first_pattern_group(page, kLaterItemIdPatterns) : id;
}

std::string find_title(std::string_view page) {
    return text::first_text_between(page, kTitleMarkers);
}

std::string shop_host_of(std::string_view address) {
    return std::string(
        text::trim(text::first_text_between(address, kHostMarkers, text::FoundWhen::NotBlank)));
}

CategoryAddress recognise_category(std::string_view address, std::string_view host) {
    CategoryAddress c;
    if (contains(address, "scid=")) {
        c = {1, std::string(text::trim(text::TextBetween(address, "&scid=", "&")))};
    }
    if (contains(address, "catId=")) {
        c = {2, std::string(text::trim(text::TextBetween(address, "&catId=", "&")))};
    }
    if (contains(address, "category-")) {
        // For example, "category-123-4.htm" gives "123-4", and cutting at the dash leaves "123".
        std::string id(text::trim(text::TextBetween(address, "category-", ".")));
        if (const std::size_t dash = id.find('-'); dash != std::string::npos)
            id.erase(dash);
        c = {2, std::move(id)};
    }
    // A ready-made listing address is rebuilt on the shop's own host from the last path segment.
    if (contains(address, "searcy_type") || contains(address, "categoryp")) {
        c = {3, ready_made_listing(address, host)};
    }
    // Holding both markers overrides the category- result above with a kind 3 listing that has
    // "#bd" removed.
    if (contains(address, "category-") && contains(address, "scid=")) {
        c = {3, text::replace_every(ready_made_listing(address, host), "#bd", "")};
    }
    return c;
}

std::string item_count_text(std::string_view page) {
    return std::string(text::trim(text::text_between(page, kItemCountMarker)));
}

std::string page_total_text(std::string_view page) {
    // For example, page information "1/12" gives "12".
    return text::TextAfterLast(text::first_text_between(page, kPageInfoMarkers), "/");
}

}  // namespace tovrel::itemlist
