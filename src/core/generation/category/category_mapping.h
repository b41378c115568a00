#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/generation/item_contract.h"
#include "core/options_snapshot.h"

// The second step of an item: its sale values and properties mapped onto the category's
// property and value ids. The mall sale-property conversion that rewrites the picture field
// runs at the end of the item, after the pictures.

namespace tovrel::generation {

/// The category step's log text after the time stamp (CategoryLog::Done).
std::string category_done_log_line(int worker, int row, int total);

/// Fills cateProps, propAlias, inputPids and inputValues of the work's record from the page's
/// sale values and the property list over the work's CategoryData; empties skuProps when the
/// sale properties are dropped and propAlias when their aliases are. The options are read when
/// they are used.
void map_category_properties(ItemContext& work, const OptionsSnapshot& options,
                             const std::function<std::string()>& random_pid = {});

/// Loads the item's CategoryData into the work, maps the item onto it and logs the item's
/// basic information: as come, or, when the work's reason says why the details did not come,
/// as missing. ConvertMallSaleProperties reads the CategoryData again at the end of the item.
void ResolveCategoryProperties(const ItemJob& job, ItemContext& work);

}  // namespace tovrel::generation
