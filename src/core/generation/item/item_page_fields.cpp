#include "core/generation/item/item_page_fields.h"

#include <algorithm>

#include "core/text/codepage.h"
#include "core/text/literal_replace.h"
#include "core/text/marker_table.h"

namespace tovrel::generation {
namespace {

// Ordinary pages end their title element with the marketplace's name; mall pages do not, so
// their title comes from the item data further down the page.
// clang-format off
constexpr text::MarkerPair kTitleMarkers[] = {
    {"<title>",          "-淘宝网</title>", 1},
    {"title#引号:#引号", "#引号",           5000},
};

// Later ordinary pages drop the hidden price field and show the price only in the price box.
constexpr text::MarkerPair kOrdinaryPriceMarkers[] = {
    {"current_price#引号 value= #引号", "#引号", 1},
    {"<em class=#引号tb-rmb-num#引号>", "</em>", 1},
};

constexpr text::MarkerPair kCategoryMarkers[] = {
    {"item%5f",          "&",     1},
    {"data-catid=#引号", "#引号", 1},
};

struct Entity {
    std::string_view entity;
    std::string_view text;
};

constexpr Entity kTitleEntities[] = {
    {"&apos;",   "'"},
    {"&lt;",     "<"},
    {"&gt;",     ">"},
    {"&middot;", "·"},
    {"&rsquo;",  "’"},
    {"&mdash;",  "—"},
    {"&lsquo;",  "‘"},
    {"&quot;",   "\"\""},
};

// Provinces whose names have three characters take six bytes.
constexpr std::string_view kLongProvinces[] = {"黑龙江", "内蒙古"};
// clang-format on

constexpr std::size_t kProvinceBytes = 4;
constexpr std::size_t kLongProvinceBytes = 6;
constexpr std::size_t kCityBytes = 100;

}  // namespace

std::string item_page_text(std::string_view gbk_bytes) {
    std::string bytes(gbk_bytes);
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    return text::GbkToUtf8(bytes);
}

bool is_mall_page(std::string_view page) {
    return page.find("天猫Tmall") != std::string_view::npos;
}

std::string decode_title_entities(std::string title) {
    for (const Entity& e : kTitleEntities)
        title = text::replace_every(title, e.entity, e.text);
    return title;
}

std::string item_title(std::string_view page) {
    return decode_title_entities(text::first_text_between(page, kTitleMarkers));
}

std::string ordinary_item_price(std::string_view page) {
    return text::first_text_between(page, kOrdinaryPriceMarkers);
}

std::string item_category_id(std::string_view page) {
    return text::first_text_between(page, kCategoryMarkers);
}

ItemLocation split_location(std::string_view location) {
    std::size_t province = kProvinceBytes;
    for (std::string_view name : kLongProvinces) {
        if (location.find(name) != std::string_view::npos)
            province = kLongProvinceBytes;
    }
    ItemLocation out;
    out.state = gbk::prefix(location, province);
    // The city starts where the province ended: a character across the split byte stays whole
    // on the city's side instead of being dropped from both.
    out.city = gbk::prefix(location.substr(out.state.size()), kCityBytes);
    if (out.city.empty())
        out.city = out.state;
    return out;
}

}  // namespace tovrel::generation
