#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketsim/shop_pages.h"

// The simulated shops. Each lives on its own host "<label>.shop.localhost" (curl takes every
// name under "localhost" for the loopback address, so no resolver is asked), and its listing
// pages are asked for as https://<host>/<host>/search.htm?… like the marketplace's.

namespace tovrel::marketsim {

/// The domain every simulated shop host ends in.
inline constexpr std::string_view kShopDomain = ".shop.localhost";

/// The labels of the simulated shops:
///   demo    64 classic items over 4 pages in four layouts, then the items of today's form on a
///           fifth page (the demo's shop)
///   tpl     one page per listing template 1–7, with the hard cases of each
///   cat     category listings: scid 101, catId 202, category-303, category-404 with scid,
///           searcy_type with catId 505, categoryp-606; any other category is empty
///   p3 p35 p36 p50   that many pages of one item each; p0 a shop with no items
///   noinfo  items but no page information
///   blank   every page empty
///   flaky   3 pages whose page 2 comes back empty
///   later   the demo shop's first items in the later (2018) listing form, over 2 pages
std::vector<std::string_view> shop_labels();

/// What a listing request asks for.
struct ListingRequest {
    std::string category;  ///< "" for the whole shop
    int page = 1;
};

/// The page a shop answers; nothing when the shop answers an empty body.
std::optional<ListingPage> shop_listing_page(std::string_view label, const ListingRequest& request);

/// The items of the demo shop, in listing order: the ids, titles and prices of the demo items,
/// whose pages the item services serve, then those of the items of today's form (their pages
/// come with the gateway's routes).
const std::vector<ShopItem>& demo_shop_items();

/// Items per page of the demo shop.
inline constexpr int kDemoItemsPerPage = 16;

/// Pages and items per page of the "later" shop.
inline constexpr int kLaterShopPages = 2;
inline constexpr int kLaterItemsPerPage = 8;

/// The items of the "tpl" shop page 1 to 7 (skipped ones included), in page order.
std::vector<ShopItem> template_shop_items(int page);

}  // namespace tovrel::marketsim
