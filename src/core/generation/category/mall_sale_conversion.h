#pragma once

#include <string_view>

#include "core/generation/item_contract.h"
#include "core/generation/item_record.h"
#include "core/options_snapshot.h"

namespace tovrel::generation {

/// When custom values are to become standard ones, turns custom colour values (when the category's
/// colour property takes none) and custom size values into the category's standard values
/// throughout propAlias, cateProps, skuProps and picture; then, always, decodes the entities left
/// in propAlias and inputValues.
void convert_mall_sale_properties(std::string_view category_data, const OptionsSnapshot& options,
                                  ItemRecord& record);

/// The last step of an item: the conversion above over the work's CategoryData and record.
void ConvertMallSaleProperties(const ItemJob& job, ItemContext& work);

}  // namespace tovrel::generation
