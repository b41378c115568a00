#pragma once

#include <string>
#include <string_view>

#include "core/web/web_context.h"

namespace tovrel::itemlist {

/// Fetches a shop, category or item page as a shop page request and takes its GBK bytes as text:
/// NUL bytes become spaces, then the bytes are decoded once. "" when the fetch gave nothing.
std::string fetch_shop_page_text(const web::WebContext& ctx, std::string_view address);

}  // namespace tovrel::itemlist
