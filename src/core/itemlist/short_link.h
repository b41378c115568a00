#pragma once

#include <string>
#include <string_view>

#include "core/web/web_context.h"

namespace tovrel::itemlist {

/// The most requests one short link may take, short links that lead to short links included.
inline constexpr int kShortLinkHops = 3;

/// Follows a short link to the item it shares and gives the item's id. The short-link host is
/// asked without following its redirect; the item address is the redirect's target, else the
/// address the page names. Only an address of a marketplace item page gives an id, and nothing
/// but short links is ever requested here. "" when no item page address came.
std::string follow_short_link(const web::WebContext& ctx, std::string_view link);

}  // namespace tovrel::itemlist
