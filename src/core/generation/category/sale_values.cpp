/*
 * Builds the SaleValueList of an item's sale values, read from the page or from given data, and
 * appends an alias entry to the caller's prop_alias for each value the category does not name as
 * shown. Both return "key;" per value in order, whether or not it got an alias.
 */
#include "core/generation/category/sale_values.h"

#include "core/generation/category/category_options.h"
#include "core/generation/category/category_patterns.h"
#include "core/generation/category/category_text.h"
#include "core/text/literal_replace.h"
#include "core/text/marker_table.h"
#include "core/text/markers.h"
#include "core/text/pattern_matcher.h"

namespace tovrel::generation {

// The option is read on every call, so each alias follows the snapshot passed in.
std::string alias_for_option(std::string_view alias, const OptionsSnapshot& options) {
    return option_on(options, &OptionControls::cut_long_alias) ? shorten_alias(alias)
                                                               : std::string(alias);
}

std::string collect_sale_values(std::string_view page, bool mall, CategoryLookup& category,
                                const OptionsSnapshot& options, std::string& prop_alias) {
    text::PatternMatcher values;
    values.create(page_sale_values_pattern(mall));
    // Group 1 is the "pid:vid" key and group 3 the name shown; a key "10:20" splits into pid "10"
    // and vid "20".
    const std::size_t count = values.search(page);
    std::string sale_value_list;
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string key = values.sub_match(i, 1);
        const std::string shown = values.sub_match(i, 3);
        const std::string pid = text::TextBefore(key, ":");
        const std::string vid = text::TextAfterLast(key, ":");
        // The shown text goes into the pattern as the page gives it, while the data path below
        // makes names literal first.
        if (category.search(sale_value_pattern(shown, pid, vid)) == 0) {
            // A name of the seller's own: keep it as the value's alias.
            prop_alias += key + ":" + alias_for_option(decode_alias_entities(shown), options) + ";";
        }
        sale_value_list += key + ";";
    }
    return sale_value_list;
}

std::string collect_data_sale_values(const std::vector<DataSaleValue>& values,
                                     CategoryLookup& category, const OptionsSnapshot& options,
                                     std::string& prop_alias) {
    std::string sale_value_list;
    for (const DataSaleValue& value : values) {
        // Made-up ids (a leading "-" on the key or a "-" in the vid) skip the category search and
        // count as not standard.
        const std::string pid = text::TextBefore(value.key, ":");
        const std::string vid = text::TextAfterLast(value.key, ":");
        // The data gives names as plain text: they go into the lookup as literal text.
        const bool standard =
            !value.key.starts_with('-') && vid.find('-') == std::string::npos &&
            category.search(sale_value_pattern(text::pattern_literal(value.name), pid, vid)) != 0;
        // A double quote is written as two apostrophes, as a page's "&quot;" is.
        if (!standard) {
            const std::string alias = text::replace_every(value.name, "\"", "''");
            prop_alias += value.key + ":" + alias_for_option(alias, options) + ";";
        }
        sale_value_list += value.key + ";";
    }
    return sale_value_list;
}

}  // namespace tovrel::generation
