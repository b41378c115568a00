#pragma once

#include <string_view>
#include <vector>

#include "marketsim/item_catalog.h"

namespace tovrel::marketsim {

/// The demo shop's items as full simulated items, so that the item services can answer for
/// them: each copies the details of one of the catalogue's titled items and takes the demo
/// item's id, title and price.
const std::vector<SimItem>& demo_sim_items();

/// The demo shop's item with that id, or null.
const SimItem* find_demo_item(std::string_view id);

}  // namespace tovrel::marketsim
