/*
 * No charset is looked up here: every shop page body has its NULs turned into spaces and then goes
 * through the GBK decoder.
 */
#include "core/itemlist/shop_page_text.h"

#include <algorithm>

#include "core/text/codepage.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"

namespace tovrel::itemlist {

std::string fetch_shop_page_text(const web::WebContext& ctx, std::string_view address) {
    std::string bytes = web::fetch(ctx, web::ShopPageFetchRequest(address)).body;
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    return text::GbkToUtf8(bytes);
}

}  // namespace tovrel::itemlist
