#pragma once

#include <string>
#include <string_view>

#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"

// What an item page shows besides its data: the selling-point line, the gallery thumbnails and
// the colour swatches with their pictures, all pointing at the simulator's picture servers; and
// the mall page's description script address on the simulator.

namespace tovrel::marketsim {

class Server;

/// The item's subtitle as its page shows it.
std::string item_subtitle(const SimItem& item);

/// The page (UTF-8) with the subtitle, gallery and swatches put right after "<body>" and the
/// descUrl address moved onto host. Swatches are left out when the page lists sale-property
/// values already.
std::string with_item_media(std::string page, const SimItem& item, std::string_view host);

/// Serves the item pages of the two page sources (the item-data service and the enciphered
/// address) with their media, on the host each request was sent to. Call after
/// add_item_routes(), whose plain pages it replaces, with the same page generation.
void add_item_media_routes(Server& server, PageGeneration generation = PageGeneration::Classic);

}  // namespace tovrel::marketsim
