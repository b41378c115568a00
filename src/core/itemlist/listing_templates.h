#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/pattern_search.h"

// The shop listing layouts (ListTemplate) and how an item's id, title and price are taken from
// a listing page. The first template whose item pattern finds something decides the page.

namespace tovrel::itemlist {

/// How a template's id comes out of an item match.
enum class IdRule {
    AfterIdUpToAmp,  ///< "普通": TextBetween(group, "id=", "&")
    Whole,           ///< "旺铺", "店铺街": the group unchanged
    BeforeAmp,       ///< "新天猫": the group cut before its first "&"
};

/// One ListTemplate: its name, its two patterns and which groups give the id and the title.
struct ListTemplate {
    std::string_view name;
    std::string_view item_pattern;
    std::string_view price_pattern;
    int id_group;
    IdRule id_rule;
    int title_group;
};

/// The templates in the order they are tried.
std::span<const ListTemplate> list_templates();

/// The id of an item match under a template; "" when the template's rule finds none.
std::string template_item_id(const ListTemplate& t, const text::PatternMatch& match);

/// One item found on a listing page: a match whose id is empty is kept here (it still takes
/// its place in the pairing with the prices) but gives no row.
struct ListedItem {
    std::string id;
    std::string title;
    std::string price;  ///< group 1 of the price match of the same place; "" when there is none
};

/// What a listing page gave.
struct ListingPageItems {
    const ListTemplate* matched = nullptr;  ///< the deciding template; null when none matched
    std::vector<ListedItem> items;          ///< in page order, skipped ones included
};

/// The page cut down to its item area: everything from the first "到第" (the pager's page-jump
/// box) on is dropped, then everything up to and including the first "排序" (the sort bar).
std::string_view narrow_listing_page(std::string_view page);

/// The items of a (narrowed) listing page under the first template that matches.
ListingPageItems extract_listing_items(std::string_view page);

}  // namespace tovrel::itemlist
