#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "marketsim/demo_goods.h"
#include "marketsim/item_catalog.h"

// The demo shop's items, built from the demo goods: kDemoVariants of each kind, each priced at
// its cheapest SKU, with its stock the sum of its SKUs' stock and food-safety facts only when
// it is food. Every item is served alike by both page sources, whichever credential a worker
// holds; the few that fail, fail on purpose and say why.

namespace tovrel::marketsim {

/// What becomes of a demo item when the program copies it.
enum class DemoFate {
    Served,    ///< its page is served with its title
    OffShelf,  ///< its page comes back without a title
    Deleted,   ///< the page sources answer 404
};

/// One item of the demo shop.
struct DemoItem {
    SimItem item;               ///< as the item services serve it (off the shelf: no title)
    std::string listing_title;  ///< as the shop's listing shows it
    const DemoGoods* goods = nullptr;
    int variant = 0;  ///< which of its goods' items it is, 0 to kDemoVariants - 1
    DemoFate fate = DemoFate::Served;
    std::string_view reason;  ///< why the item gives no row; "" when it is served
};

/// Every item of the demo shop, in listing order.
const std::vector<DemoItem>& demo_items();

/// The demo shop's item with that id, whatever its fate; or null.
const DemoItem* find_demo_listing(std::string_view id);

/// The demo item the item services serve under that id; null for an unknown or deleted item.
const SimItem* find_demo_item(std::string_view id);

}  // namespace tovrel::marketsim
