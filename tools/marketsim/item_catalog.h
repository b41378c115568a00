#pragma once

#include <string>
#include <string_view>
#include <vector>

// The items the local marketplace knows: ordinary and mall items with SKUs, properties and
// food-safety data, and one item whose page carries no title. Values are written as the pages
// carry them (a title may hold HTML entities).

namespace tovrel::marketsim {

/// One SKU: its "pid:vid;pid:vid" key, price and stock.
struct SimSku {
    std::string key;
    std::string price;
    std::string stock;
};

/// One item property as the mobile detail service lists it (value as in the JSON text).
struct SimProperty {
    std::string name;
    std::string value;
};

/// How an ordinary page writes its SKU map: the older layout spread over lines, or one line.
enum class SkuLayout { Spread, OneLine };

/// One item of the simulator.
struct SimItem {
    std::string id;
    bool mall = false;
    std::string title;  ///< as in the page; "" for a page without a title
    std::string cid;
    bool cid_in_beacon = true;  ///< "item%5f<cid>&" in the page; else only data-catid
    std::string location;       ///< mall: the page's region; ordinary: the stock service's city
    bool send_city = true;      ///< ordinary: sendCity in the stock answer, else location:'…'
    std::string price;
    std::string num;
    std::vector<SimSku> skus;
    SkuLayout layout = SkuLayout::Spread;
    bool sib_url_in_page = true;  ///< ordinary: the page names its stock address
    std::vector<SimProperty> properties;
    std::string production_start;  ///< "" when the page shows no production period
    std::string production_end;
};

/// Every simulated item.
const std::vector<SimItem>& sim_items();

/// The item with that id, or null.
const SimItem* find_sim_item(std::string_view id);

/// The id of an item taken off the shelf: its item pages are the marketplace's "no item" page.
inline constexpr std::string_view kRemovedItemId = "520000000008";
/// The marketplace's page for an item that is off the shelf or gone (UTF-8; served as GBK).
std::string removed_item_page_utf8();

}  // namespace tovrel::marketsim
