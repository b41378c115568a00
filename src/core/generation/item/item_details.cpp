#include "core/generation/item/item_details.h"

#include "core/generation/item/block_pages.h"
#include "core/generation/item/food_safety.h"
#include "core/generation/item/gateway_details.h"
#include "core/generation/item/item_log.h"
#include "core/generation/item/item_page_fields.h"
#include "core/generation/item/item_sku.h"
#include "core/generation/item/item_source.h"
#include "core/generation/item/mobile_properties.h"
#include "core/generation/item/modern_item_apply.h"
#include "core/itemlist/page_data.h"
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

void set_location(ItemRecord& record, std::string_view location) {
    ItemLocation split = split_location(location);
    record.location_state = std::move(split.state);
    record.location_city = std::move(split.city);
}

void fill_mall_fields(ItemContext& work) {
    ItemRecord& record = work.result.record;
    record.skuProps = mall_sku_props(work.page);
    set_location(record, text::text_between(work.page, kMallLocation));
    record.price = text::text_between(work.page, kMallPrice);
    record.num = text::text_between(work.page, kMallNum);
}

// Ordinary items keep their per-SKU stock and their shipping city with the stock service.
bool fill_ordinary_fields(const ItemJob& job, ItemContext& work) {
    const std::vector<PageSku> skus = ordinary_page_skus(work.page);
    const web::Endpoints& endpoints = job.web.endpoints;
    web::Request request =
        web::HttpFetchTimedRequest("https:" + sib_address(work.page, endpoints.SkuSkipHost));
    request.headers = sib_header_text(endpoints, job.num_id);
    if (!job.control.checkpoint())
        return false;
    const std::string sib = item_page_text(web::fetch(job.web, request).body);

    ItemRecord& record = work.result.record;
    record.skuProps = ordinary_sku_props(skus, sib);
    // An escape never reads back as nothing, so the first text found is the one to read.
    set_location(record, text::json_unescape(text::first_text_between(sib, kSibLocations)));
    record.price = ordinary_item_price(work.page);
    record.num = sib_item_stock(sib);
    return true;
}

}  // namespace

void set_constant_fields(ItemRecord& record) {
    const ItemRecord fresh;
    record.valid_thru = fresh.valid_thru;
    record.freight_payer = fresh.freight_payer;
    record.upload_fail_msg = fresh.upload_fail_msg;
    record.list_time.clear();
    record.modified.clear();
    record.features.clear();
    record.item_size.clear();
    record.item_weight.clear();
}

std::string detail_start_log_line(int worker, int row, int total) {
    return log_text(ItemLog::DetailStart, {worker, row, total});
}

void AcquireItemDetails(const ItemJob& job, ItemContext& work) {
    const std::string key = job.credential != nullptr ? job.credential->key : std::string();
    const std::string secret = job.credential != nullptr ? job.credential->secret : std::string();
    std::string headers;
    const std::string reply =
        FetchItemSource(job.web, job.num_id, key, secret, &work.timed_out, &headers);
    // The time-out notice is our own text, not a page: decoded as one it would pass for a
    // page of some other kind.
    if (!work.timed_out)
        work.page = item_page_text(reply);
    work.result.block_page = block_page_of(work.page);
    if (work.result.block_page != BlockPage::None) {
        work.result.verification_address = block_page_address(work.page);
        return;
    }
    // Today's page shell carries no data; the data gateway has it.
    if (acquire_gateway_details(job, work))
        return;
    // Today's pages carry the item as one data object and are read from it alone, in the
    // charset they declare (they are UTF-8, the older pages GBK); the older pages never name
    // such an object, so everything they give stays as it was.
    if (!work.timed_out && itemlist::carries_page_data(reply)) {
        // One that does not read is not an item: the older markers would find only chance
        // matches in it, a garbled title that would pass for a copied item.
        work.page = itemlist::declared_page_text(reply, headers);
        if (const std::optional<ModernItem> item = read_modern_page(work.page))
            apply_modern_item(*item, job, work);
        return;
    }
    work.mall = is_mall_page(work.page);

    job.log.write(ItemLog::DetailStart, {job.worker, job.row, job.total});
    ItemRecord& record = work.result.record;
    record.num_id = job.num_id;
    record.title = item_title(work.page);
    record.cid = item_category_id(work.page);
    set_constant_fields(record);
    record.skuProps.clear();

    if (work.mall) {
        fill_mall_fields(work);
    } else if (!fill_ordinary_fields(job, work)) {
        return;
    }

    if (!job.control.checkpoint())
        return;
    web::Request mobile = web::HttpFetchRequest(
        mobile_detail_address(job.web.endpoints.MobileDetailHost, job.num_id));
    mobile.decoding = web::BodyDecoding::Utf8;
    const std::string detail = web::fetch(job.web, mobile).body;
    work.property_list = property_list_from_mobile_detail(detail);
    record.foodparame = build_food_safety_block(work.property_list, work.page, work.mall);
}

}  // namespace tovrel::generation
