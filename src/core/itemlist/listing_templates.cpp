#include "core/itemlist/listing_templates.h"

#include "core/text/markers.h"

namespace tovrel::itemlist {
namespace {

// Pieces are joined without anything between them; "\n" is a line feed that belongs to the
// pattern, and the "店铺街" pattern has two blanks before href.
// clang-format off
constexpr ListTemplate kTemplates[] = {
    {"普通",
     "<a target=\"_blank\" href=\"(.*?)\" class=\"permalink\" style=\"\">\n(.*?)\n\\s*</a>",
     "&yen;</s><strong>(.*?)</strong>\n",
     1, IdRule::AfterIdUpToAmp, 2},
    {"旺铺",
     "<a class=\"item-name\" href=\".*?id=(.*?)\" target=\"_blank\">(.*?)</a>",
     "<span class=\"c-price\">(.*?)</span>",
     1, IdRule::Whole, 2},
    {"店铺街",
     "<a title=\"(.*?)\"  href=\".*?id=(.*?)\" target=\"_blank\">",
     "<strong>(.*?) 元</strong>",
     2, IdRule::Whole, 1},
    {"新天猫",
     "<a class=\"item-name\"[\\s\\S]*?href=\".*?id=(.*?)\" target=\"_blank\">(.*?)</a>",
     "<span class=\"c-price\">(.*?)</span>",
     1, IdRule::BeforeAmp, 2},
    {"新天猫",
     "<a class=item-name[\\s\\S]*?href=\".*?id=(.*?)\" .*?>(.*?)</a>",
     "<span class=c-price>(.*?)</span>",
     1, IdRule::BeforeAmp, 2},
    {"普通",
     "<a class=\"permalink\" href=\"(.*?)\" target=\"_blank\">(.*?)</a>",
     "<strong>(.*?) 元</strong>",
     1, IdRule::AfterIdUpToAmp, 2},
    {"普通",
     "<a class=permalink href=\"(.*?)\" target=_blank>(.*?)</a>",
     "<strong>(.*?) 元</strong>",
     1, IdRule::AfterIdUpToAmp, 2},
    // Later shop pages give the name link more than one class ("item-name J_TGoldData"), keep
    // the id among escaped query parameters ("&amp;id=…&amp;rn=…") and pad the name and the
    // price with blanks; the blanks stay out of the groups. Tried only when no template above
    // finds an item.
    {"新天猫",
     "<a class=\"item-name\\s[^\"]*\"[^>]*?\\shref=\"[^\"]*?[?&;]id=(\\d+)[^>]*>\\s*(.*?)\\s*</a>",
     "<span class=\"c-price\">\\s*(.*?)\\s*</span>",
     1, IdRule::Whole, 2},
};
// clang-format on

std::string group(const text::PatternMatch& match, int index) {
    const auto i = static_cast<std::size_t>(index);
    return i < match.size() ? match[i] : std::string();
}

}  // namespace

std::span<const ListTemplate> list_templates() {
    return kTemplates;
}

std::string template_item_id(const ListTemplate& t, const text::PatternMatch& match) {
    std::string value = group(match, t.id_group);
    switch (t.id_rule) {
        case IdRule::AfterIdUpToAmp:
            return text::TextBetween(value, "id=", "&");
        case IdRule::Whole:
            return value;
        case IdRule::BeforeAmp:
            if (const std::size_t amp = value.find('&'); amp != std::string::npos)
                value.erase(amp);
            return value;
    }
    return value;
}

std::string_view narrow_listing_page(std::string_view page) {
    if (const std::size_t jump = page.find("到第"); jump != std::string_view::npos)
        page = page.substr(0, jump);
    constexpr std::string_view kSortBar = "排序";
    if (const std::size_t sort = page.find(kSortBar); sort != std::string_view::npos)
        page = page.substr(sort + kSortBar.size());
    return page;
}

ListingPageItems extract_listing_items(std::string_view page) {
    ListingPageItems out;
    for (const ListTemplate& t : kTemplates) {
        const std::vector<text::PatternMatch> items = text::PatternSearchAll(t.item_pattern, page);
        if (items.empty())
            continue;
        const std::vector<text::PatternMatch> prices =
            text::PatternSearchAll(t.price_pattern, page);
        out.matched = &t;
        out.items.reserve(items.size());
        // Items and prices pair up only by their places on the page.
        for (std::size_t i = 0; i < items.size(); ++i) {
            out.items.push_back({template_item_id(t, items[i]), group(items[i], t.title_group),
                                 i < prices.size() ? group(prices[i], 1) : std::string()});
        }
        break;
    }
    return out;
}

}  // namespace tovrel::itemlist
