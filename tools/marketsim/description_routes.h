#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "marketsim/item_catalog.h"

// The description services: the mobile description of ordinary items, the wireless
// description pages of every item (both on the mobile detail host, UTF-8) and the mall
// description script that a mall page names as its descUrl (GBK). Their pictures point at the
// simulator's picture servers on the host the request was sent to.

namespace tovrel::marketsim {

class Server;

/// Path of the mobile description service; the item id is the query "id".
inline constexpr std::string_view kMobileDescriptionPath = "/cache/wdesc/5.0";
/// Path of the wireless description service; the item id is the query "id".
inline constexpr std::string_view kWirelessDescriptionPath = "/cache/mdesc/5.0";
/// The mall description script: kMallDescriptionPrefix + id + kMallDescriptionSuffix.
inline constexpr std::string_view kMallDescriptionPrefix = "/i3/";
inline constexpr std::string_view kMallDescriptionSuffix = "/desc.htm";

/// The item's description HTML as the services carry it (quotes single, protocol-relative and
/// https picture addresses on host).
std::string description_html(const SimItem& item, std::string_view host);

/// The item's wireless description pages.
std::vector<std::string> wireless_pages(const SimItem& item, std::string_view host);

/// The answer of the mobile description service (UTF-8).
std::string mobile_description_answer(const SimItem& item, std::string_view host);
/// The answer of the wireless description service (UTF-8 JSON).
std::string wireless_description_answer(const SimItem& item, std::string_view host);
/// The mall description script in UTF-8 (served as GBK).
std::string mall_description_script(const SimItem& item, std::string_view host);

/// The simulated item (of the catalogue or the demo shop) with that id, or null.
const SimItem* find_described_item(std::string_view id);

/// Adds the three description services on the plain listener.
void add_description_routes(Server& server);

}  // namespace tovrel::marketsim
