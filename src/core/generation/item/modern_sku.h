#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/generation/item_record.h"
#include "core/itemlist/page_data.h"
#include "core/text/json_value.h"

// The pieces today's item data shares between its 2019 and its 2025 forms: sale properties
// (`skuBase.props`), SKUs (`skuBase.skus`), their prices and stocks (`skuCore.sku2info`),
// prices in fen or as text, and picture addresses.

namespace tovrel::generation {

/// One sale-property value: its ids, its name and its picture (protocol-relative, "" for none).
struct ModernSaleValue {
    std::string pid;
    std::string vid;
    std::string name;
    std::string image;
};

// Prices are read the same way where the list adds one item from its page.
using itemlist::modern_price_text;
using itemlist::yuan_from_fen;

/// A picture address in the form the picture step fetches ("//host/path"): "http:" and
/// "https:" taken off; "" for anything that is not an absolute or protocol-relative address.
/// The rest, a "~crop,x,y,w,h~" part included, stays as it is, so two crops stay two pictures.
std::string modern_picture_address(std::string_view address);

/// The sale-property values of a `skuBase`, property by property, in written order.
std::vector<ModernSaleValue> modern_sale_values(const text::JsonValue* sku_base);

/// The record's skuProps, price and num from a `skuBase` and its `skuCore`: one entry
/// "<price>:<stock>::<propPath>;" per SKU, the SKU listed last standing first, pairs of the
/// seller's own properties (negative ids) kept so that every SKU keeps a key of its own; num the
/// sum of the SKU stocks, or the whole item's stock (`sku2info["0"]`) when there are no SKUs;
/// stocks stay empty without a `skuCore`. `fallback_price` is used when the whole item's entry has
/// no price.
void fill_modern_skus(const text::JsonValue* sku_base, const text::JsonValue* sku_core,
                      const text::JsonValue* fallback_price, ItemRecord& record);

/// One item property as the data names it.
struct ModernProperty {
    std::string name;
    std::string value;
};

/// The property list ("name:value;" entries, as the mobile detail service's give it): names
/// and values trimmed, ";" written "//", a value split at "," (a doubled comma keeps one comma
/// at the end of its piece).
std::string modern_property_list(const std::vector<ModernProperty>& properties);

/// The title in the form the row carries it: a double quote written twice, entities decoded as
/// on the item pages.
std::string modern_title(std::string_view title);

/// The addresses of a JSON array of picture addresses, in order, each in the fetched form.
std::vector<std::string> modern_picture_list(const text::JsonValue* images);

}  // namespace tovrel::generation
