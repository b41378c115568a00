#pragma once

#include <string>
#include <string_view>

namespace tovrel::marketsim {

class Server;

/// Path of the single item pages: ?id=…&form=0..5 (the id form, see ItemIdForm)&title=0..2.
inline constexpr std::string_view kSingleItemPath = "/single/item.htm";

/// Path of the item pages at the list's own item address: ?id=… (a single item page with the
/// default forms).
inline constexpr std::string_view kItemPagePath = "/item.htm";

/// Adds the shops' listing pages (https, for every label of shop_labels()), the single item
/// pages and item pages (both listeners), all GBK, and the short links that share items.
void add_shop_routes(Server& server);

/// The home page address of a simulated shop: "https://<label>.shop.localhost:<port>/".
std::string shop_home_address(const Server& server, std::string_view label);

/// The host of a simulated shop: "<label>.shop.localhost:<port>".
std::string shop_host(const Server& server, std::string_view label);

}  // namespace tovrel::marketsim
