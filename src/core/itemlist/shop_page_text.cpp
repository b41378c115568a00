#include "core/itemlist/shop_page_text.h"

#include <algorithm>

#include "core/text/codepage.h"
#include "core/web/request_object.h"

namespace tovrel::itemlist {

std::string fetch_shop_page_text(const web::WebContext& ctx, std::string_view address) {
    std::string bytes = web::ShopPageFetch(ctx, address);
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    return text::GbkToUtf8(bytes);
}

}  // namespace tovrel::itemlist
