#include "core/generation/item/item_details.h"

#include "core/generation/item/food_safety.h"
#include "core/generation/item/item_log.h"
#include "core/generation/item/item_page_fields.h"
#include "core/generation/item/item_sku.h"
#include "core/generation/item/item_source.h"
#include "core/generation/item/mobile_properties.h"
#include "core/text/json_unescape.h"
#include "core/text/marker_table.h"
#include "core/text/markers.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"

namespace tovrel::generation {
namespace {

// clang-format off
// Where the location, price and stock stand for mall items (the page), and where an ordinary
// item's location stands (the stock service's answer); the ordinary price and stock are read
// by item_page_fields and item_sku.
constexpr text::MarkerPair kMallLocation   = {"region#引号 value=#引号", "#引号"};
constexpr text::MarkerPair kMallPrice      = {"reservePrice#引号:#引号", "#引号"};
constexpr text::MarkerPair kMallNum        = {"quantity#引号:", ","};
constexpr text::MarkerPair kSibLocations[] = {{"sendCity#引号:#引号", "#引号"},
                                              {"location:'", "'"}};
// clang-format on

void set_defaults(ItemRecord& record) {
    const ItemRecord fresh;
    record.valid_thru = fresh.valid_thru;
    record.freight_payer = fresh.freight_payer;
    record.upload_fail_msg = fresh.upload_fail_msg;
    record.list_time.clear();
    record.modified.clear();
    record.features.clear();
    record.item_size.clear();
    record.item_weight.clear();
    record.skuProps.clear();
}

void set_location(ItemRecord& record, std::string_view location) {
    ItemLocation split = split_location(location);
    record.location_state = std::move(split.state);
    record.location_city = std::move(split.city);
}

void fill_mall_fields(const ItemContext& item, ItemRecord& record) {
    record.skuProps = mall_sku_props(item.page);
    set_location(record, text::text_between(item.page, kMallLocation));
    record.price = text::text_between(item.page, kMallPrice);
    record.num = text::text_between(item.page, kMallNum);
}

// Ordinary items keep their per-SKU stock and their shipping city with the stock service.
bool fill_ordinary_fields(const ItemJob& job, const ItemContext& item, ItemRecord& record) {
    const std::vector<PageSku> skus = ordinary_page_skus(item.page);
    const web::Endpoints& endpoints = job.web.endpoints;
    web::Request request =
        web::HttpFetchTimedRequest("https:" + sib_address(item.page, endpoints.SkuSkipHost));
    request.headers = sib_header_text(endpoints, job.id);
    if (!job.control.checkpoint())
        return false;
    const std::string sib = item_page_text(web::fetch(job.web, request).body);

    record.skuProps = ordinary_sku_props(skus, sib);
    // An escape never reads back as nothing, so the first text found is the one to read.
    set_location(record, text::json_unescape(text::first_text_between(sib, kSibLocations)));
    record.price = ordinary_item_price(item.page);
    record.num = sib_item_stock(sib);
    return true;
}

}  // namespace

std::string detail_start_log_line(int worker, int row, int total) {
    return log_text(ItemLog::DetailStart, {worker, row, total});
}

ItemContext AcquireItemDetails(const ItemJob& job, ItemRecord& record) {
    ItemContext item;
    const std::string key = job.credential != nullptr ? job.credential->key : std::string();
    const std::string secret = job.credential != nullptr ? job.credential->secret : std::string();
    const std::string reply = FetchItemSource(job.web, job.id, key, secret, &item.timed_out);
    // The time-out notice is our own text, not a page: decoded as one it would pass for a
    // page of some other kind.
    if (!item.timed_out)
        item.page = item_page_text(reply);
    item.block_page = block_page_of(item.page);
    if (item.block_page != BlockPage::None)
        return item;
    item.mall = is_mall_page(item.page);

    job.log.write(ItemLog::DetailStart, {job.worker, job.row, job.total});
    record.num_id = job.id;
    record.title = item_title(item.page);
    record.cid = item_category_id(item.page);
    set_defaults(record);

    if (item.mall) {
        fill_mall_fields(item, record);
    } else if (!fill_ordinary_fields(job, item, record)) {
        return item;
    }

    if (!job.control.checkpoint())
        return item;
    web::Request mobile =
        web::HttpFetchRequest(mobile_detail_address(job.web.endpoints.MobileDetailHost, job.id));
    mobile.decoding = web::BodyDecoding::Utf8;
    const std::string detail = web::fetch(job.web, mobile).body;
    item.property_list = property_list_from_mobile_detail(detail);
    record.foodparame = build_food_safety_block(item.property_list, item.page, item.mall);
    return item;
}

}  // namespace tovrel::generation
