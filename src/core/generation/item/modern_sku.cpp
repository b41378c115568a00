#include "core/generation/item/modern_sku.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/generation/item/item_page_fields.h"
#include "core/text/literal_replace.h"
#include "core/text/markers.h"
#include "core/text/split.h"

namespace tovrel::generation {
namespace {

// Stands in for a doubled comma while a value is split at its commas.
constexpr std::string_view kCommaStandIn = "AbCd";

bool all_digits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A stock as a whole number; anything else counts as none.
std::uint64_t stock_number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

// A SKU's key holds ids and their separators only; anything else would break the SKU list.
bool ids_only(std::string_view path) {
    return !path.empty() && path.find_first_not_of("0123456789-:;") == std::string_view::npos;
}

// A stock as the list writes it: a whole number, else "0".
std::string stock_text(const text::JsonValue* info) {
    const std::string quantity = text::JsonValue::text_of(info->find("quantity"));
    return all_digits(quantity) ? quantity : std::string("0");
}

const text::JsonValue* sku_info(const text::JsonValue* sku_core, std::string_view sku_id) {
    return sku_core != nullptr ? sku_core->path({"sku2info", sku_id}) : nullptr;
}

}  // namespace

std::string modern_picture_address(std::string_view address) {
    address = text::trim(address);
    for (const std::string_view scheme : {"https:", "http:"}) {
        if (address.starts_with(scheme)) {
            address.remove_prefix(scheme.size());
            break;
        }
    }
    if (!address.starts_with("//") || address.size() <= 2)
        return {};
    return std::string(address);
}

std::vector<ModernSaleValue> modern_sale_values(const text::JsonValue* sku_base) {
    std::vector<ModernSaleValue> out;
    const text::JsonValue* props = sku_base != nullptr ? sku_base->find("props") : nullptr;
    if (props == nullptr)
        return out;
    for (const text::JsonValue& prop : props->elements()) {
        const std::string pid = text::JsonValue::text_of(prop.find("pid"));
        const text::JsonValue* values = prop.find("values");
        if (pid.empty() || values == nullptr)
            continue;
        for (const text::JsonValue& value : values->elements()) {
            const std::string vid = text::JsonValue::text_of(value.find("vid"));
            if (vid.empty())
                continue;
            out.push_back({pid, vid, text::JsonValue::text_of(value.find("name")),
                           modern_picture_address(text::JsonValue::text_of(value.find("image")))});
        }
    }
    return out;
}

void fill_modern_skus(const text::JsonValue* sku_base, const text::JsonValue* sku_core,
                      const text::JsonValue* fallback_price, ItemRecord& record) {
    const text::JsonValue* whole = sku_info(sku_core, "0");
    record.price = modern_price_text(whole != nullptr ? whole->find("price") : nullptr);
    if (record.price.empty())
        record.price = modern_price_text(fallback_price);

    const text::JsonValue* skus = sku_base != nullptr ? sku_base->find("skus") : nullptr;
    std::string sku_props;
    std::uint64_t stock_sum = 0;
    std::size_t sku_count = 0;
    if (skus != nullptr) {
        for (const text::JsonValue& sku : skus->elements()) {
            const std::string path = text::JsonValue::text_of(sku.find("propPath"));
            if (!ids_only(path))
                continue;
            ++sku_count;
            const text::JsonValue* info =
                sku_info(sku_core, text::JsonValue::text_of(sku.find("skuId")));
            std::string price = modern_price_text(info != nullptr ? info->find("price") : nullptr);
            if (price.empty())
                price = record.price;
            // Without live data the stock is unknown, which is not the same as none.
            const std::string stock = sku_core == nullptr ? std::string()
                                      : info != nullptr   ? stock_text(info)
                                                          : std::string("0");
            stock_sum += stock_number(stock);
            sku_props = price + ":" + stock + "::" + path + ";" + sku_props;
        }
    }
    // Values of a property the seller made up carry negative ids; the listing tool takes them
    // as the seller's own values with their names as aliases (the category step writes those),
    // so they stay: without them the SKUs of such a property would all share one key.
    record.skuProps = sku_props;
    if (sku_count > 0 && sku_core != nullptr)
        record.num = std::to_string(stock_sum);
    else
        record.num = whole != nullptr ? stock_text(whole) : "";
}

std::string modern_property_list(const std::vector<ModernProperty>& properties) {
    std::string list;
    for (const ModernProperty& property : properties) {
        const std::string name = text::replace_every(text::trim(property.name), ";", "//");
        if (name.empty())
            continue;
        std::string value = text::replace_every(text::trim(property.value), ";", "//");
        value = text::replace_every(value, ",,", std::string(kCommaStandIn) + ",");
        for (std::string_view piece : text::split(value, ',')) {
            list += name + ":" + text::replace_every(piece, kCommaStandIn, ",") + ";";
        }
    }
    return list;
}

std::string modern_title(std::string_view title) {
    return decode_title_entities(text::replace_every(text::trim(title), "\"", "\"\""));
}

std::vector<std::string> modern_picture_list(const text::JsonValue* images) {
    std::vector<std::string> out;
    if (images == nullptr)
        return out;
    for (const text::JsonValue& image : images->elements()) {
        std::string address = modern_picture_address(image.text());
        if (!address.empty())
            out.push_back(std::move(address));
    }
    return out;
}

}  // namespace tovrel::generation
