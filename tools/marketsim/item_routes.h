#pragma once

#include <string>
#include <string_view>

#include "marketsim/item_pages.h"

namespace tovrel::marketsim {

class Server;

/// Path of the outside item-data service ("99" keys), POST "_id=<id>&m=<md5(id + secret)>".
inline constexpr std::string_view kItemGetPath = "/item_get";
/// Path of the item address behind the enciphered base ("88" keys); the id is the query.
inline constexpr std::string_view kItemBasePathOnly = "/item88";
/// Path of the open platform's REST router.
inline constexpr std::string_view kRouterPath = "/router/rest";
/// Path of the mobile detail service.
inline constexpr std::string_view kMobileDetailPath = "/cache/wdetail/5.0/";

/// Adds the item services: the three item sources, the per-SKU stock service (https) and the
/// mobile detail service. Call after start(): ordinary pages name the https listener's port.
/// Ordinary pages and stock answers come in the generation asked for.
void add_item_routes(Server& server, PageGeneration generation = PageGeneration::Classic);

/// The lower-case MD5 of the bytes, as the item-data service checks it.
std::string md5_lower_hex(std::string_view bytes);

}  // namespace tovrel::marketsim
