#pragma once

#include <string>
#include <string_view>

#include "core/generation/category/category_lookup.h"
#include "core/generation/item_contract.h"
#include "core/options_snapshot.h"

namespace tovrel::generation {

/// An alias as written into propAlias: cut to 16 GBK bytes when long aliases are cut.
std::string alias_for_option(std::string_view alias, const OptionsSnapshot& options);

/// The sale-property values shown on the page: returns the SaleValueList ("pid:vid;" in page
/// order) and appends "<pid:vid>:<alias>;" to prop_alias for each value the category does not
/// name the way the page shows it.
std::string collect_sale_values(std::string_view page, bool mall, CategoryLookup& category,
                                const OptionsSnapshot& options, std::string& prop_alias);

/// The same for sale-property values read from today's data: the SaleValueList of their keys in
/// order, and an alias entry for each value the category does not name that way. A value the
/// seller made up (negative ids) is never the category's, so it always keeps its name as alias:
/// the package's form for a custom sale-property value.
std::string collect_data_sale_values(const std::vector<DataSaleValue>& values,
                                     CategoryLookup& category, const OptionsSnapshot& options,
                                     std::string& prop_alias);

}  // namespace tovrel::generation
