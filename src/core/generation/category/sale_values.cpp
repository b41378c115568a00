#include "core/generation/category/sale_values.h"

#include "core/generation/category/category_options.h"
#include "core/generation/category/category_patterns.h"
#include "core/generation/category/category_text.h"
#include "core/text/markers.h"
#include "core/text/pattern_matcher.h"

namespace tovrel::generation {

std::string AliasForOption(std::string_view alias, const OptionsSnapshot* options) {
    return OptionOn(options, &OptionControls::cut_long_alias) ? ShortenAlias(alias)
                                                              : std::string(alias);
}

std::string CollectSaleValues(std::string_view page, bool mall, CategoryLookup& category,
                              const OptionsSnapshot* options, std::string& prop_alias) {
    text::PatternMatcher values;
    values.create(PageSaleValuesPattern(mall));
    const std::size_t count = values.search(page);
    std::string sale_value_list;
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string key = values.sub_match(i, 1);
        const std::string shown = values.sub_match(i, 3);
        const std::string pid = text::TextBefore(key, ":");
        const std::string vid = text::TextAfterLast(key, ":");
        if (category.search(SaleValuePattern(shown, pid, vid)) == 0) {
            // A name of the seller's own: keep it as the value's alias.
            prop_alias += key + ":" + AliasForOption(DecodeAliasEntities(shown), options) + ";";
        }
        sale_value_list += key + ";";
    }
    return sale_value_list;
}

}  // namespace tovrel::generation
