#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/generation/item/item_details.h"
#include "core/generation/item_record.h"
#include "core/generation/run/item_pipeline.h"
#include "core/options_snapshot.h"

// The second step of an item: its sale values and properties mapped onto the category's
// property and value ids. The mall sale-property conversion that rewrites the picture field
// runs at the end of the item, after the pictures.

namespace tovrel::generation {

/// The category step's log text after the time stamp (CategoryLog::Done).
std::string category_done_log_line(int worker, int row, int total);

/// Fills cateProps, propAlias, inputPids and inputValues from the page's sale values and the
/// property list over a loaded CategoryData; empties skuProps when the sale properties are
/// dropped and propAlias when their aliases are. The options are read when they are used.
void map_category_properties(std::string_view category_data, const ItemContext& item,
                             const OptionsSnapshot* options, ItemRecord& record,
                             const std::function<std::string()>& random_pid = {});

/// Loads the item's CategoryData, maps the item onto it and logs the item's basic
/// information: as come, or, when `failure` says why the details did not come, as missing.
/// Returns the CategoryData, which ConvertMallSaleProperties needs later.
std::string ResolveCategoryProperties(const ItemJob& job, const ItemContext& item,
                                      ItemRecord& record, std::string_view failure = {});

}  // namespace tovrel::generation
