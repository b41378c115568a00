#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/time_text.h"

// The food-safety block of a package row ("contact:…;design_code:…;…;supplier:…;"), built from
// the food entries of the property list and the production dates on the item page.

namespace tovrel::generation {

/// True when the property list names a food item (additives, ingredients, fruit kind or a
/// production licence).
bool has_food_properties(std::string_view property_list);

/// A production date read from page text: "2015-03-31", "2015/3/31", "2015.3.31" or
/// "2015年3月31日", blanks around it and a time after it allowed; nothing when the text is not
/// a real calendar date.
std::optional<text::LocalTime> read_production_date(std::string_view date_text);

/// The dates part of the block, from the end-date text on: "<end>;product_date_start:<start>;
/// stock_date_end:<end + 8 days>;stock_date_start:<end + 1 day>". With an empty end text it is
/// ";product_date_start:;stock_date_end:;stock_date_start:;"; a text that does not read as a
/// date is written empty.
std::string production_date_block(std::string_view start_text, std::string_view end_text);

/// The production-date texts on an item page, by the page's kind.
struct ProductionDates {
    std::string start;
    std::string end;
};

/// The start and end texts of the production period on a mall or an ordinary page.
ProductionDates page_production_dates(std::string_view page, bool mall);

/// The foodparame value when the property list names a food item, "" otherwise; the entries
/// the block took over are removed from the property list ("水果种类" stays).
std::string build_food_safety_block(std::string& property_list, std::string_view page, bool mall);

}  // namespace tovrel::generation
