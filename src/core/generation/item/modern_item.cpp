/*
 * Reads two JSON shapes of today's item data into a ModernItem: the 2025 res object, and the 2019
 * detail object with its optional live object. Each reader requires item.title and fills the
 * title, id, category, mall flag and shipping place. It then passes a SKU base, a SKU core and a
 * fallback price to fill_modern_skus, and gathers the sale values, gallery pictures, property list
 * and description address. The page readers find these objects in page text through the itemlist
 * helpers and hand them to the JSON readers. The two parameter-list helpers flatten each shape's
 * parameters into ModernProperty pairs for modern_property_list.
 */
#include "core/generation/item/modern_item.h"

#include <utility>

#include "core/generation/item/item_page_fields.h"
#include "core/itemlist/page_data.h"

namespace tovrel::generation {
namespace {

using text::JsonValue;

using itemlist::kAppContextMarker;
using itemlist::kMobileDetailMarker;
using itemlist::kMobileLiveMarker;
// The seller type of a mall (Tmall) shop; ordinary shops say "C".
constexpr std::string_view kMallSellerType = "B";
// The parameter list of the 2025 data, one of its information blocks.
constexpr std::string_view kParameterBlock = "BASE_PROPS";

// A null object gives "", so the readers can pass an item or live object that may be missing
// without checking it first.
std::string text_at(const JsonValue* value, std::initializer_list<std::string_view> keys) {
    return value != nullptr ? JsonValue::text_of(value->path(keys)) : std::string();
}

// An empty place leaves the record's state and city as they were instead of clearing them.
void set_location(ItemRecord& record, std::string_view place) {
    if (place.empty())
        return;
    ItemLocation split = split_location(place);
    record.location_state = std::move(split.state);
    record.location_city = std::move(split.city);
}

// Each parameter's texts joined by "," so that the list splits them as the mobile service's
// values split.
std::string parameter_list_2025(const JsonValue& res) {
    const JsonValue* infos = res.path({"componentsVO", "extensionInfoVO", "infos"});
    if (infos == nullptr)
        return {};
    std::vector<ModernProperty> properties;
    for (const JsonValue& info : infos->elements()) {
        // Only blocks typed BASE_PROPS add parameters; every other information block is skipped.
        if (JsonValue::text_of(info.find("type")) != kParameterBlock)
            continue;
        const JsonValue* items = info.find("items");
        if (items == nullptr)
            continue;
        for (const JsonValue& item : items->elements()) {
            std::string value;
            // The text pieces are joined with commas: ["red","blue"] gives "red,blue", which
            // modern_property_list splits back into two entries under one title.
            if (const JsonValue* texts = item.find("text"); texts != nullptr) {
                for (const JsonValue& piece : texts->elements())
                    value += (value.empty() ? "" : ",") + piece.text();
            }
            properties.push_back({JsonValue::text_of(item.find("title")), value});
        }
    }
    return modern_property_list(properties);
}

// `groupProps`: a list of groups, each one member naming a list of one-member objects.
std::string parameter_list_2019(const JsonValue& detail) {
    const JsonValue* groups = detail.path({"props", "groupProps"});
    if (groups == nullptr)
        return {};
    std::vector<ModernProperty> properties;
    // For example [{"basic":[{"brand":"X"},{"size":"M"}]}] gives "brand:X;size:M;"; the group's
    // own name is dropped.
    for (const JsonValue& group : groups->elements()) {
        for (const text::JsonMember& named : group.members()) {
            for (const JsonValue& entry : named.value.elements()) {
                for (const text::JsonMember& property : entry.members())
                    properties.push_back({property.key, property.value.text()});
            }
        }
    }
    return modern_property_list(properties);
}

}  // namespace

std::optional<ModernItem> read_modern_res(const JsonValue& res) {
    const JsonValue* item = res.find("item");
    const std::string title = text_at(item, {"title"});
    // A non-empty title also means that item is not null, which the later item->find calls rely
    // on.
    if (title.empty())
        return std::nullopt;
    ModernItem out;
    ItemRecord& record = out.record;
    record.title = modern_title(title);
    record.num_id = text_at(item, {"itemId"});
    // The 2025 data names the root category only; a leaf id is taken where one is given.
    record.cid = text_at(item, {"categoryId"});
    // The category must be chosen later exactly when categoryId is empty.
    out.category_to_choose = record.cid.empty();
    out.mall = text_at(&res, {"seller", "sellerType"}) == kMallSellerType;
    set_location(record, text_at(&res, {"componentsVO", "deliveryVO", "deliveryFromAddr"}));

    const JsonValue* sku_base = res.find("skuBase");
    // The whole item's price comes from skuCore; priceVO.price is used only when that entry gives
    // none.
    fill_modern_skus(sku_base, res.find("skuCore"), res.path({"componentsVO", "priceVO", "price"}),
                     record);
    out.sale_values = modern_sale_values(sku_base);
    out.main_pictures = modern_picture_list(item->find("images"));
    // When item.images yields no usable address, the head image block's pictures are used instead.
    if (out.main_pictures.empty())
        out.main_pictures =
            modern_picture_list(res.path({"componentsVO", "headImageVO", "images"}));
    out.property_list = parameter_list_2025(res);
    out.description_address = text_at(item, {"pcADescUrl"});
    return out;
}

bool has_app_context(std::string_view page) {
    return page.find(kAppContextMarker) != std::string_view::npos;
}

std::optional<ModernItem> read_app_context_page(std::string_view page) {
    const std::optional<JsonValue> res = itemlist::app_context_res(page);
    if (!res)
        return std::nullopt;
    return read_modern_res(*res);
}

std::optional<ModernItem> read_mobile_detail_2019(const JsonValue& detail, const JsonValue* live) {
    const JsonValue* item = detail.find("item");
    const std::string title = text_at(item, {"title"});
    if (title.empty())
        return std::nullopt;
    ModernItem out;
    ItemRecord& record = out.record;
    record.title = modern_title(title);
    record.num_id = text_at(item, {"itemId"});
    record.cid = text_at(item, {"categoryId"});
    // Unlike the 2025 reader, this never asks for a category to be chosen, even when categoryId is
    // empty.
    out.category_to_choose = false;
    out.mall = text_at(&detail, {"seller", "sellerType"}) == kMallSellerType;
    // The shipping place comes only from the live data; without it the location is left as it was.
    set_location(record, text_at(live, {"delivery", "from"}));

    // The page's own SKU list; the live data's copy when the page has none.
    const JsonValue* sku_base = detail.find("skuBase");
    if ((sku_base == nullptr || sku_base->find("skus") == nullptr) && live != nullptr)
        sku_base = live->find("skuBase");
    // Without live data sku_core is null, so the SKU stocks stay empty and there is no fallback
    // price.
    fill_modern_skus(sku_base, live != nullptr ? live->find("skuCore") : nullptr,
                     live != nullptr ? live->path({"price", "price"}) : nullptr, record);
    out.sale_values = modern_sale_values(sku_base);
    // A value's picture, when the page leaves it out, from the live data's list.
    if (live != nullptr) {
        const std::vector<ModernSaleValue> live_values = modern_sale_values(live->find("skuBase"));
        // A value without a picture takes one from a live value with the same pid and vid. Once a
        // picture is set, later matches no longer replace it.
        for (ModernSaleValue& value : out.sale_values) {
            for (const ModernSaleValue& other : live_values) {
                if (value.image.empty() && other.pid == value.pid && other.vid == value.vid)
                    value.image = other.image;
            }
        }
    }
    out.main_pictures = modern_picture_list(item->find("images"));
    out.property_list = parameter_list_2019(detail);
    out.description_address = text_at(item, {"taobaoPcDescUrl"});
    // The desktop description address is preferred; the jump block's HTTPS address is used only
    // when it is missing.
    if (out.description_address.empty())
        out.description_address = text_at(&detail, {"jumpUrl", "apis", "httpsDescUrl"});
    return out;
}

bool has_mobile_objects(std::string_view page) {
    return page.find(kMobileDetailMarker) != std::string_view::npos;
}

std::optional<ModernItem> read_mobile_page_2019(std::string_view page) {
    const std::optional<JsonValue> detail =
        itemlist::page_object_holding(page, kMobileDetailMarker, {"item"});
    if (!detail)
        return std::nullopt;
    const std::optional<JsonValue> live =
        itemlist::page_object_holding(page, kMobileLiveMarker, {"skuCore"});
    // A page without a readable live object is still read, with live passed as null.
    return read_mobile_detail_2019(*detail, live ? &*live : nullptr);
}

}  // namespace tovrel::generation
