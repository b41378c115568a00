#pragma once

#include <string>
#include <string_view>

#include "core/web/web_context.h"

// What "单品" reads from an item page: its id, title and price. A page of today's form is
// read from its data object, in the charset it declares; an older page by its markers.

namespace tovrel::itemlist {

/// The row an item page gives; fields are "" where the page does not name them.
struct SingleItemPage {
    std::string id;
    std::string title;
    std::string price;
};

/// Reads the fetched page: today's data object when the page carries one that reads, else the
/// id and title markers of the older pages (no price).
SingleItemPage read_single_item_page(std::string_view bytes, std::string_view reply_headers);

/// Fetches the item page as a shop page request and reads it as above; for today's page shell,
/// which carries no data, the row comes from the data gateway's detail answer.
SingleItemPage fetch_single_item_page(const web::WebContext& ctx, std::string_view address);

}  // namespace tovrel::itemlist
