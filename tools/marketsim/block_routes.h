#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "marketsim/http_types.h"

namespace tovrel::marketsim {

class Server;

/// What the item pages answer while the marketplace wants a login or a person.
enum class BlockPage {
    Login,   ///< the login page (its account and password form)
    Slider,  ///< the check page with its slider
    Punish,  ///< the anti-robot answer that sends the browser to the "punish" page
};

/// When the item pages answer a block page instead of the item. Off until switched on; safe to
/// switch while requests are served.
class BlockSwitch {
public:
    /// The next `count` item-page requests get `page`.
    void block_next(BlockPage page, int count);
    /// After the next `after` item-page requests, which get their items, every one gets
    /// `page` until a login: a request that carries the login cookie, or a visit to the login
    /// page (whose cookie need not reach the item services' host, as the marketplace keeps one
    /// account for all its hosts).
    void block_until_login(BlockPage page, int after = 0);
    /// Serves items again.
    void off();
    /// How many block pages were served since the switch was made.
    int served() const;

    /// The page to answer this item-page request with, nothing for the item itself.
    std::optional<BlockPage> take(const Request& request);
    /// Tells that the login page was served.
    void logged_in();

private:
    mutable std::mutex m_mutex;
    std::optional<BlockPage> m_page;
    int m_left = 0;  // requests still to block; -1: until a login
    int m_pass = 0;  // requests still to pass before blocking
    int m_served = 0;
};

/// The page's bytes as the marketplace served it (GBK, or ASCII for the punish answer); the
/// item id goes into its return address.
std::string block_page_bytes(BlockPage page, std::string_view item_id);

/// Puts the switch in front of the item page services (the item-data service and the item
/// address of the enciphered base) and makes the login page tell it of a login. Call after
/// add_item_routes and add_login_routes.
void add_block_routes(Server& server, std::shared_ptr<BlockSwitch> block);

}  // namespace tovrel::marketsim
