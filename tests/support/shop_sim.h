#pragma once

#include <string>
#include <string_view>

#include "core/itemlist/item_list.h"
#include "core/itemlist/listing_state.h"
#include "support/fake_ui.h"
#include "support/web_sim.h"

namespace tovrel::test {

/// The simulator with its shops, single item pages and login page, an item list, a listing state
/// and a FakeUi, ready for address analysis and the listing reader.
class ShopSim {
public:
    ShopSim();

    /// True when the simulator runs.
    bool started() const { return sim.started(); }

    /// A context over the simulator's store and endpoints, this object's ui, list and state.
    itemlist::ListingContext context();

    /// "https://<label>.shop.localhost:<port>/".
    std::string shop(std::string_view label) const;
    /// "<label>.shop.localhost:<port>".
    std::string host(std::string_view label) const;
    /// The address of a single item page (see marketsim's kSingleItemPath).
    std::string single_item(std::string_view id, int form, int title_form) const;
    /// The item address a listing row gets for the id.
    std::string item_address(std::string_view id) const;
    /// The log lines with their time stamps cut off (everything up to the first two blanks).
    std::vector<std::string> log_texts() const;

    WebSim sim;
    FakeUi ui;
    itemlist::ItemList list;
    itemlist::ListingState state;
};

}  // namespace tovrel::test
