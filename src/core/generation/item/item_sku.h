#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/web/endpoints.h"

// The SKU list of an item ("<price>:<stock>::<pid>:<vid>;…;" per SKU, the SKU found last first)
// and the per-SKU stock service that ordinary items need for their stock and location.

namespace tovrel::generation {

/// One SKU found on an ordinary page: its "pid:vid;pid:vid" key and its price.
struct PageSku {
    std::string key;
    std::string price;
};

/// The SKU list of a mall page, pairs with a negative property and value id removed.
std::string mall_sku_props(std::string_view page);

/// The SKUs of an ordinary page: the matches of the first SKU pattern, or of the second when
/// the first finds none, or (later pages) of the third when neither finds any.
std::vector<PageSku> ordinary_page_skus(std::string_view page);

/// The stock service address without its scheme ("//host/path?query"): the page's
/// wholeSibUrl, else SkuSkipHost + "/json/sib.htm"; on a later page, whose padded wholeSibUrl
/// entry the markers miss, SkuSkipHost + that entry's path and query.
std::string sib_address(std::string_view page, std::string_view sku_skip_host);

/// The request lines sent to the stock service, each ending in CR LF.
std::string sib_header_text(const web::Endpoints& endpoints, std::string_view item_id);

/// The item's stock in the stock service's answer: the padded "stock" value, or in the later
/// one-line answer the bare number before "stockType"; JSON escapes read; "" when neither.
std::string sib_item_stock(std::string_view sib);

/// The stock of one SKU in the stock service's answer, in the spread-out layout or, when that
/// does not list it, in the later one-line layout; "" when neither lists it.
std::string sib_sku_stock(std::string_view sib, std::string_view key);

/// The SKU list of an ordinary page with the stocks from the stock service's answer.
std::string ordinary_sku_props(const std::vector<PageSku>& skus, std::string_view sib);

}  // namespace tovrel::generation
