/*
 * Bundles a started web simulator carrying the shop and login routes with a fake UI, an item list
 * and a listing state, and builds the addresses and listing context that tests hand to the code
 * under test. Addresses come from the simulator's base URL and its loaded endpoints.
 */
#include "support/shop_sim.h"

#include "marketsim/login_routes.h"
#include "marketsim/shop_routes.h"

namespace tovrel::test {

// The routes are added after sim's constructor has already started the server.
ShopSim::ShopSim() {
    marketsim::add_shop_routes(sim.server);
    marketsim::add_login_routes(sim.server);
}

itemlist::ListingContext ShopSim::context() {
    return {web::WebContext{sim.cookies, sim.endpoints, nullptr}, ui, list, state};
}

std::string ShopSim::shop(std::string_view label) const {
    return marketsim::shop_home_address(sim.server, label);
}

std::string ShopSim::host(std::string_view label) const {
    return marketsim::shop_host(sim.server, label);
}

std::string ShopSim::single_item(std::string_view id, int form, int title_form) const {
    return sim.http(std::string(marketsim::kSingleItemPath) + "?id=" + std::string(id) +
                    "&form=" + std::to_string(form) + "&title=" + std::to_string(title_form));
}

std::string ShopSim::item_address(std::string_view id) const {
    return "http://" + sim.endpoints.MarketItemHost + "/item.htm?id=" + std::string(id);
}

// A line "t  Reading" becomes "  Reading", so the two blanks are kept; a line without two blanks
// stays whole.
std::vector<std::string> ShopSim::log_texts() const {
    std::vector<std::string> out;
    for (const std::string& line : ui.log()) {
        const std::size_t at = line.find("  ");
        out.push_back(at == std::string::npos ? line : line.substr(at));
    }
    return out;
}

}  // namespace tovrel::test
