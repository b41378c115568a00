/*
 * Builds simulated shop listing pages by label: each label chooses a generator that fills a
 * ListingPage with a shop name, layout number, items, count text, info form and page numbers.
 * Requested pages are clamped into each shop's range. Item ids are made from a fixed base plus
 * page and row numbers, and prices come from price_text, so every call gives the same page.
 * demo_shop_items is built once, on first use, from the demo and modern item data, and it feeds
 * the "later" shop too.
 */
#include "marketsim/shop_catalog.h"

#include <algorithm>
#include <charconv>

#include "marketsim/demo_items.h"
#include "marketsim/modern_catalog.h"

namespace tovrel::marketsim {
namespace {

// clang-format off
constexpr int kDemoLayouts[] = {2, 4, 1, 3};

// pages is the category's page count, layout is used on all of its pages, and per_page is the
// number of items on each page.
struct Category {
    std::string_view id;
    int pages;
    int layout;
    int per_page;
};
constexpr Category kCategories[] = {
    {"101", 2, 2, 3},
    {"202", 1, 4, 2},
    {"303", 2, 6, 2},
    {"404", 2, 2, 2},
    {"505", 1, 5, 2},
    {"606", 1, 7, 2},
};
// shop_labels() returns these; numbered_pages also accepts any other "p<N>" label.
constexpr std::string_view kFixedLabels[] = {
    "demo", "tpl", "cat", "p0", "p3", "p35", "p36", "p50", "noinfo", "blank", "flaky", "later",
};
// clang-format on

constexpr int kTemplatePages = 7;
constexpr int kLaterLayout = 8;
constexpr int kTemplateRowsLong = 20;  // page 2: 20 items, the last two without a price
constexpr int kTemplateRowsShort = 3;

// The integer part falls between 19 and 298. For example n=1 gives "56.10" and n=10 gives
// "109.00".
std::string price_text(int n) {
    return std::to_string(19 + (n * 37) % 280) + "." + std::to_string(n % 10) + "0";
}

ShopItem make_item(long long id, std::string title, int n) {
    ShopItem item;
    item.id = std::to_string(id);
    item.title = std::move(title);
    item.price = price_text(n);
    return item;
}

ListingPage shop_page(std::string name, int layout) {
    ListingPage page;
    page.shop_name = std::move(name);
    page.layout = layout;
    return page;
}

// For example page 0 becomes 1, and page 9 of 7 becomes 7.
int clamp_page(int page, int total) {
    return page < 1 ? 1 : (page > total ? total : page);
}

ListingPage demo_page(int page) {
    const auto& all = demo_shop_items();
    const int count = static_cast<int>(all.size());
    // The last page holds what is left.
    const int total = (count + kDemoItemsPerPage - 1) / kDemoItemsPerPage;
    page = clamp_page(page, total);
    // Layouts cycle through kDemoLayouts: pages 1 to 4 get 2, 4, 1, 3, and page 5 starts again at
    // 2.
    ListingPage p = shop_page("演示小店", kDemoLayouts[(page - 1) % std::size(kDemoLayouts)]);
    const int from = (page - 1) * kDemoItemsPerPage;
    p.items.assign(all.begin() + from, all.begin() + std::min(count, from + kDemoItemsPerPage));
    // The count is the size of the whole catalogue, not of the page.
    p.count = std::to_string(all.size());
    p.info_form = PageInfoForm::MallQuoted;
    p.current = page;
    p.total = total;
    return p;
}

ListingPage template_page(int page) {
    page = clamp_page(page, kTemplatePages);
    // The layout number is the page number itself.
    ListingPage p = shop_page("模板小店", page);
    p.items = template_shop_items(page);
    p.count = "38";
    p.info_form = PageInfoForm::Quoted;
    p.current = page;
    p.total = kTemplatePages;
    if (page == 1) {
        p.outside_items = {make_item(619999999901, "推荐宝贝一", 1),
                           make_item(619999999902, "推荐宝贝二", 2)};
    }
    return p;
}

ListingPage category_page(const ListingRequest& r) {
    // An empty category means "101". An unknown one falls out of the loop and gives an empty page
    // with count "0", info form None, and current and total left as ListingPage sets them.
    const std::string_view wanted = r.category.empty() ? std::string_view("101") : r.category;
    ListingPage p = shop_page("分类小店", 2);
    for (const Category& c : kCategories) {
        if (c.id != wanted)
            continue;
        const int page = clamp_page(r.page, c.pages);
        p.layout = c.layout;
        for (int i = 1; i <= c.per_page; ++i) {
            // Category "303", page 2, item 1 gives 630000000000 + 30300 + 20 + 1 = 630000030321.
            const long long id =
                630000000000LL + std::stoll(std::string(c.id)) * 100 + page * 10 + i;
            p.items.push_back(make_item(id,
                                        "分类" + std::string(c.id) + "宝贝 第" +
                                            std::to_string(page) + "页" + std::to_string(i),
                                        i + page));
        }
        // The count covers all pages of the category.
        p.count = std::to_string(c.pages * c.per_page);
        p.info_form = PageInfoForm::MallQuoted;
        p.current = page;
        p.total = c.pages;
        return p;
    }
    p.count = "0";
    p.info_form = PageInfoForm::None;
    return p;
}

// The demo shop's first items in the later form, over kLaterShopPages pages.
ListingPage later_page(int page) {
    // Requires demo_shop_items() to hold at least kLaterShopPages * kLaterItemsPerPage items.
    page = clamp_page(page, kLaterShopPages);
    ListingPage p = shop_page("后来小店", kLaterLayout);
    const auto first = demo_shop_items().begin() + (page - 1) * kLaterItemsPerPage;
    p.items.assign(first, first + kLaterItemsPerPage);
    p.count = std::to_string(kLaterShopPages * kLaterItemsPerPage);
    p.info_form = PageInfoForm::MallQuoted;
    p.current = page;
    p.total = kLaterShopPages;
    return p;
}

// "p<N>": N pages of one item each.
std::optional<int> numbered_pages(std::string_view label) {
    // "p35" gives 35, while "p", "px" and "p3x" are rejected. from_chars takes a leading minus, so
    // "p-1" gives -1.
    if (label.size() < 2 || label[0] != 'p')
        return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(label.data() + 1, label.data() + label.size(), n);
    if (ec != std::errc() || end != label.data() + label.size())
        return std::nullopt;
    return n;
}

ListingPage numbered_page(int pages, int page) {
    ListingPage p = shop_page("页码小店", 2);
    p.info_form = PageInfoForm::Unquoted;
    p.count = std::to_string(pages);
    // Zero or negative page counts give no items, with current and total 0; the count text shows
    // the number as given.
    if (pages <= 0) {
        p.current = 0;
        p.total = 0;
        return p;
    }
    page = clamp_page(page, pages);
    // Label p35 asked for page 36 is clamped to 35, giving id 620000000000 + 35000 + 35 =
    // 620000035035.
    const long long id = 620000000000LL + pages * 1000LL + page;
    p.items.push_back(make_item(id, "页码宝贝 " + std::to_string(page), page));
    p.current = page;
    p.total = pages;
    return p;
}

}  // namespace

std::vector<std::string_view> shop_labels() {
    return {std::begin(kFixedLabels), std::end(kFixedLabels)};
}

const std::vector<ShopItem>& demo_shop_items() {
    // A function-local static, initialized once even with concurrent callers; the classic items
    // come first, then the modern ones.
    static const std::vector<ShopItem> items = [] {
        std::vector<ShopItem> out;
        for (const DemoItem& d : demo_items()) {
            ShopItem item;
            item.id = d.item.id;
            item.title = d.listing_title;
            item.price = d.item.price;
            out.push_back(std::move(item));
        }
        // After the classic items, the items of today's form, listed the way the classic
        // listing shows any item (a listing writes titles into attributes: no double quotes);
        // they are read from their data when copied.
        for (const ModernSimItem& m : modern_items()) {
            std::string title = m.title;
            // Removes every double quote from the title.
            std::erase(title, '"');
            out.push_back(ShopItem{m.id, std::move(title), yuan_text(m.price_fen)});
        }
        return out;
    }();
    return items;
}

std::vector<ShopItem> template_shop_items(int page) {
    // Page 2 has 20 rows and every other page 3; the price index is page * 10 + i.
    const int rows = page == 2 ? kTemplateRowsLong : kTemplateRowsShort;
    std::vector<ShopItem> items;
    for (int i = 1; i <= rows; ++i) {
        const long long id = 610000000000LL + page * 100 + i;
        ShopItem item = make_item(id, "模板" + std::to_string(page) + "宝贝" + std::to_string(i),
                                  page * 10 + i);
        // "普通" layouts: the second item's link lacks the "&" after its id.
        item.plain_link = (page == 1 || page == 6 || page == 7) && i == 2;
        // Marks rows 19 and 20 of page 2.
        item.no_price = page == 2 && i > kTemplateRowsLong - 2;
        items.push_back(std::move(item));
    }
    return items;
}

// Returns nullopt for an unknown label, and for page 2 of "flaky".
std::optional<ListingPage> shop_listing_page(std::string_view label, const ListingRequest& r) {
    if (label == "demo")
        return demo_page(r.page);
    if (label == "tpl")
        return template_page(r.page);
    if (label == "cat")
        return category_page(r);
    if (label == "later")
        return later_page(r.page);
    if (label == "noinfo") {
        // Always page 1 of 2, whatever page was asked for.
        ListingPage p = numbered_page(2, 1);
        p.info_form = PageInfoForm::None;
        return p;
    }
    if (label == "flaky") {
        if (r.page == 2)
            return std::nullopt;
        // Three pages on layout 6, with page 2 missing as nullopt above.
        ListingPage p = numbered_page(3, r.page);
        p.layout = 6;
        p.info_form = PageInfoForm::MallUnquoted;
        return p;
    }
    // The fixed "p…" labels land here, and so does any unlisted "p<N>".
    if (const auto pages = numbered_pages(label))
        return numbered_page(*pages, r.page);
    return std::nullopt;
}

}  // namespace tovrel::marketsim
