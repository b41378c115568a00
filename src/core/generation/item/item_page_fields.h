#pragma once

#include <string>
#include <string_view>

// The plain fields of an item page: title, category id, the mall flag, and the split of a
// location text into province and city.

namespace tovrel::generation {

/// The page text of an item source's answer: NUL bytes become blanks, then the GBK bytes are
/// decoded once.
std::string item_page_text(std::string_view gbk_bytes);

/// True for a mall (Tmall) page: the page holds "天猫Tmall", case as written.
bool is_mall_page(std::string_view page);

/// The title with the entities of the title table replaced in order ("&quot;" becomes two
/// double quotes, ready for a quoted CSV field; "&amp;" stays).
std::string decode_title_entities(std::string title);

/// The item title: the title element of an ordinary page, else the first "title":"…" at or after
/// GBK byte 5000; entities decoded. "" when neither is there.
std::string item_title(std::string_view page);

/// The price of an ordinary page: the hidden current_price field's value; on later pages,
/// which lack that field, the price box's number. "" when neither is there.
std::string ordinary_item_price(std::string_view page);

/// The leaf category id: after "item%5f" up to "&", else the data-catid attribute.
std::string item_category_id(std::string_view page);

/// A location split into province and city.
struct ItemLocation {
    std::string state;
    std::string city;
};

/// Splits after 4 GBK bytes (6 for 黑龙江 and 内蒙古; a character across that byte goes to the
/// city); the city is at most 100 GBK bytes and is the province again when nothing follows it.
ItemLocation split_location(std::string_view location);

}  // namespace tovrel::generation
