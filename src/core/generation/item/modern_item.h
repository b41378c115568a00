#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/generation/item/modern_sku.h"
#include "core/generation/item_record.h"
#include "core/text/json_value.h"

// Today's item data read into the record the package writer takes: the 2025 `res` object (a
// PC item page's app context, or the data gateway's detail answer) and the 2019 mobile
// objects (a mobile mall page's `_DATA_Detail` and `_DATA_Mdskip`). Pure functions of text.

namespace tovrel::generation {

/// What the run says of a row whose category the data does not name.
inline constexpr std::string_view kCategoryToChoose = "类目需在淘宝助理中选择";

/// An item read from today's data.
struct ModernItem {
    /// title, cid, location, price, num, skuProps, num_id and the constant fields; the
    /// category step's fields (cateProps, propAlias, input…) and picture stay empty.
    ItemRecord record;
    /// True for a mall seller (seller type "B"), which picks the mall rules later on.
    bool mall = false;
    /// True when the data names only the root category: cid stays empty and the row must say
    /// kCategoryToChoose.
    bool category_to_choose = false;
    /// The gallery pictures in order, protocol-relative.
    std::vector<std::string> main_pictures;
    /// The sale-property values in order, with their pictures where they have one.
    std::vector<ModernSaleValue> sale_values;
    /// The item's properties as "name:value;" entries, ready for the category step.
    std::string property_list;
    /// Where the data says the description is ("" when it says nothing).
    std::string description_address;
};

/// The record of a 2025 `res` object; nothing when it holds no item title.
std::optional<ModernItem> read_modern_res(const text::JsonValue& res);

/// True when a page carries today's app context object (whether or not it reads).
bool has_app_context(std::string_view page);

/// The record of a PC item page that carries its data as `window.__ICE_APP_CONTEXT__`
/// (`loaderData.home.data.res`); nothing when the page has no such object or it does not read.
std::optional<ModernItem> read_app_context_page(std::string_view page);

/// The record of the 2019 mobile objects: `detail` (`_DATA_Detail`, or the gateway answer's
/// data) for title, pictures, category and SKUs; `live` (`_DATA_Mdskip`, or the gateway's
/// `apiStack[0].value`) for prices, stocks and the shipping place. The placeholder `mock`
/// data is never read. Nothing when detail holds no item title.
std::optional<ModernItem> read_mobile_detail_2019(const text::JsonValue& detail,
                                                  const text::JsonValue* live);

/// True when a page carries the 2019 mobile objects.
bool has_mobile_objects(std::string_view page);

/// The record of a 2019 mobile mall page (`var _DATA_Detail = {…}` and `var _DATA_Mdskip =
/// {…}`); nothing when the page has no readable `_DATA_Detail`.
std::optional<ModernItem> read_mobile_page_2019(std::string_view page);

}  // namespace tovrel::generation
