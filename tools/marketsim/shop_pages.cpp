/*
 * Renders the simulated marketplace pages as UTF-8 HTML and turns text into GBK bytes.
 * listing_page_html builds a fixed frame: a recommendation block, the sort bar, an optional count
 * line, the item grid, the pager with its page information and page-jump box, then a second
 * recommendation block. It fills every item slot through items_html, which gives each item a
 * running number and passes it to item_html, so the page's one layout number picks the markup of
 * every item on it, outside items included. single_item_html writes a script config carrying the
 * id in one ItemIdForm shape. The routes pass the finished HTML through utf8_to_gbk_bytes,
 * matching the gbk charset the pages declare.
 */
#include "marketsim/shop_pages.h"

#include <cerrno>

#include <iconv.h>

namespace tovrel::marketsim {
namespace {

// Layouts 2 and 3 append the id straight to the ordinary host. Layouts 1 and 6 and the default go
// through ordinary_link. Layouts 4 and 5 use the mall host and add more query parameters after the
// id.
constexpr std::string_view kOrdinaryItemHost = "//item.taobao.com/item.htm?id=";
constexpr std::string_view kMallItemHost = "//detail.tmall.com/item.htm?id=";

// Only layouts 1 to 3 show a picture, and its file name is taken from the id.
std::string picture(const ShopItem& item) {
    return "<img src=\"//img.alicdn.com/bao/uploaded/i1/" + item.id + "_240x240.jpg\" />";
}

// "普通" links end in "&" after the id unless the item is to be skipped.
std::string ordinary_link(const ShopItem& item) {
    // Example: id "123" with plain_link false ends in "?id=123&"; with plain_link true it ends in
    // "?id=123".
    return std::string(kOrdinaryItemHost) + item.id + (item.plain_link ? "" : "&");
}

// With no_price the price element is still written, but it is empty, so a reader finds the
// container and no value in it.
std::string price_yen(const ShopItem& item) {
    if (item.no_price)
        return "  <div class=\"price\"></div>\n";
    return "  <div class=\"price\"><s>&yen;</s><strong>" + item.price + "</strong>\n  </div>\n";
}

// Same as price_yen, except the price is wrapped in the fixed-price label and followed by the yuan
// word rather than preceded by the yen entity.
std::string price_yuan(const ShopItem& item) {
    if (item.no_price)
        return "  <div class=\"price\"></div>\n";
    return "  <div class=\"price\"><span>一口价</span>\n    <strong>" + item.price +
           " 元</strong>\n  </div>\n";
}

// quoted decides whether the c-price class value is in quotes (layout 5 passes false). The sold
// count is always 3. With no_price only an empty attribute div is left.
std::string price_c(const ShopItem& item, bool quoted) {
    if (item.no_price)
        return "    <div class=\"attribute\"></div>\n";
    const std::string cls = quoted ? "\"c-price\"" : "c-price";
    return "    <div class=\"attribute\"><div class=\"cprice-area\"><span class=\"symbol\">&yen;"
           "</span><span class=" +
           cls + ">" + item.price +
           "</span></div>\n    <div class=\"sale-area\">已售：<span "
           "class=\"sale-num\">3</span>件</div></div>\n";
}

// The later (2018) shop search form: one line padded with blanks, the name link with a second
// class, the id among escaped query parameters, blanks around the name and inside the price.
// The yuan sign is an entity: GBK has no character for it.
std::string later_item_html(const ShopItem& item, int n) {
    // Blanks go between the tags instead of newlines, so the whole item comes out as one long
    // line.
    const std::string pad(24, ' ');
    // n is the item's running number. It ends the anchor id and leads the atpanel values, and n *
    // 7 gives the total-sales figure. For example, n = 3 gives anchor suffix ".3" and a sales
    // count of 21.
    const std::string anchor = "a1z10.3-b.w4011-16497524905." + std::to_string(n);
    const std::string href = "//detail.tmall.com/item.htm?spm=" + anchor +
                             ".7b3e412f1Ng2JT&amp;id=" + item.id +
                             "&amp;rn=6e1c7b7add7e10ca2796a6803567e5c5&amp;abbucket=13";
    const std::string gold =
        "\" target=\"_blank\" data-gold-url=\"/inshopse\" data-gold-data=\"{&quot;gokey&quot;:"
        "&quot;at_bucketid=inshop_b_alg:7960;&amp;srppage=1&quot;,&quot;bc_type&quot;:&quot;b&quot;"
        " "
        "}\" data-spm-wangpu-module-id=\"4011-16497524905\" data-spm-anchor-id=\"" +
        anchor + "\">";
    std::string s =
        "<dl class=\"item \" data-id=\"" + item.id + "\">" + pad + "<dt class=\"photo\">" + pad +
        "<a class=\"J_TGoldData\" atpanel=\"" + std::to_string(n) + "," + item.id +
        ",50017505,711211186,shopsearch,1,shopcon," + "3021610629,,\" href=\"" + href + gold + pad +
        "<img alt=\"" + item.title + "\" src=\"//img.alicdn.com/bao/uploaded/i3/" + item.id +
        "_180x180.jpg\">" + pad + "</a>" + pad + "</dt>" + pad;
    s += "<dd class=\"detail\">" + pad + "<a class=\"item-name J_TGoldData\" atpanel=\"" +
         std::to_string(n) + "," + item.id +
         ",50017505,,shopsearch,1,shopcon,3021610629,,\" href=\"" + href + gold + pad + item.title +
         pad + "</a>" + pad + "<div class=\"attribute\">" + pad;
    // Unlike the other layouts, no_price here drops the price area completely instead of leaving
    // an empty element.
    if (!item.no_price) {
        s += "<div class=\"cprice-area\"><span class=\"symbol\"> &yen;</span><span "
             "class=\"c-price\">" +
             item.price + pad + "</span></div>" + pad;
    }
    s += "<div class=\"sale-area\">总销量：<span class=\"sale-num\">" + std::to_string(n * 7) +
         "</span>" + pad + "</div>" + pad + "</div>" + pad + "</dd>" + pad + "</dl>" + pad;
    return s;
}

// Picks one item's markup by layout number. Layout 7 and any number not listed fall to the
// default, which is layout 6 with its attributes unquoted. Layout 8 hands off to later_item_html.
// n is written into the markup only by layouts 4, 5 and 8.
std::string item_html(int layout, const ShopItem& item, int n) {
    const std::string spm = std::to_string(n);
    switch (layout) {
        case 1:
            return "<div class=\"item\">\n  <div class=\"pic\"><a href=\"" + ordinary_link(item) +
                   "\" target=\"_blank\">" + picture(item) +
                   "</a></div>\n  <div class=\"desc\">\n    <a target=\"_blank\" href=\"" +
                   ordinary_link(item) + "\" class=\"permalink\" style=\"\">\n" + item.title +
                   "\n    </a>\n  </div>\n" + price_yen(item) + "</div>\n";
        case 2:
            return "<dl class=\"item \" data-id=\"" + item.id +
                   "\">\n  <dt class=\"photo\"><a href=\"" + std::string(kOrdinaryItemHost) +
                   item.id + "\" target=\"_blank\">" + picture(item) +
                   "</a></dt>\n  <dd class=\"detail\">\n    <a class=\"item-name\" href=\"" +
                   std::string(kOrdinaryItemHost) + item.id + "\" target=\"_blank\">" + item.title +
                   "</a>\n" + price_c(item, true) + "  </dd>\n</dl>\n";
        case 3:
            return "<div class=\"item\">\n  <a title=\"" + item.title + "\"  href=\"" +
                   std::string(kOrdinaryItemHost) + item.id + "\" target=\"_blank\">" +
                   picture(item) + "</a>\n" + price_yuan(item) + "</div>\n";
        case 4:
            return "<dl class=\"item \" data-id=\"" + item.id +
                   "\">\n  <dd class=\"detail\">\n    <a class=\"item-name\" atpanel=\"" + spm +
                   ",shopsearch\" href=\"" + std::string(kMallItemHost) + item.id + "&rn=a" + spm +
                   "\" target=\"_blank\">" + item.title + "</a>\n" + price_c(item, true) +
                   "  </dd>\n</dl>\n";
        case 5:
            return "<dl class=item data-id=" + item.id +
                   ">\n  <dd class=detail>\n    <a class=item-name atpanel=" + spm + " href=\"" +
                   std::string(kMallItemHost) + item.id + "&spm=a1z10." + spm +
                   "\" target=_blank>" + item.title + "</a>\n" + price_c(item, false) +
                   "  </dd>\n</dl>\n";
        case 8:
            return later_item_html(item, n);
        case 6:
            return "<div class=\"item\">\n  <div class=\"desc\"><a class=\"permalink\" href=\"" +
                   ordinary_link(item) + "\" target=\"_blank\">" + item.title + "</a></div>\n" +
                   price_yuan(item) + "</div>\n";
        default:
            return "<div class=item>\n  <div class=desc><a class=permalink href=\"" +
                   ordinary_link(item) + "\" target=_blank>" + item.title + "</a></div>\n" +
                   price_yuan(item) + "</div>\n";
    }
}

// Example: current 2 and total 5 in Quoted form give <span class="page-info">2/5</span>. None
// gives an empty string, but the pager's next link and jump box are still written.
std::string page_info(const ListingPage& page) {
    const std::string value = std::to_string(page.current) + "/" + std::to_string(page.total);
    switch (page.info_form) {
        case PageInfoForm::Quoted:
            return "<span class=\"page-info\">" + value + "</span>";
        case PageInfoForm::Unquoted:
            return "<span class=page-info>" + value + "</span>";
        case PageInfoForm::MallQuoted:
            return "<b class=\"ui-page-s-len\">" + value + "</b>";
        case PageInfoForm::MallUnquoted:
            return "<b class=ui-page-s-len>" + value + "</b>";
        case PageInfoForm::None:
            return {};
    }
    // Reached only for a value outside the enumerators, such as an int cast to PageInfoForm; it is
    // treated like None.
    return {};
}

// Numbers the items from first upward. For example, first = 1 with 16 items numbers them 1 to 16.
std::string items_html(const ListingPage& page, const std::vector<ShopItem>& items, int first) {
    std::string out;
    int n = first;
    for (const ShopItem& item : items)
        out += item_html(page.layout, item, n++);
    return out;
}

}  // namespace

std::string listing_page_html(const ListingPage& page) {
    std::string out =
        "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=gbk\"><title>" +
        page.shop_name + " - 淘宝网</title></head>\n<body>\n<div class=\"hot-recommend\">\n";
    // Outside items stand where a shop shows its recommendations: above the sort bar and
    // below the pager.
    const std::size_t half = page.outside_items.size() / 2;
    const std::vector<ShopItem> before(page.outside_items.begin(),
                                       page.outside_items.begin() + static_cast<long>(half));
    const std::vector<ShopItem> after(page.outside_items.begin() + static_cast<long>(half),
                                      page.outside_items.end());
    // Outside items are numbered from 900 and 950, so in layouts that print n they never share a
    // number with the grid items, which start at 1.
    out += items_html(page, before, 900);
    out +=
        "</div>\n<div class=\"filter J_TFilter\"><span>排序：</span><a>默认</a><a>销量</a>"
        "<a>新品</a><a>价格</a></div>\n";
    // The count is inserted as text, so an empty count removes the whole line instead of showing
    // an empty number.
    if (!page.count.empty()) {
        out += "<div class=\"search-result\">共搜索到<span> " + page.count +
               " </span>个符合条件的商品。</div>\n";
    }
    out += "<div class=\"shop-hesper-bd grid\">\n";
    out += items_html(page, page.items, 1);
    // The jump box is pre-filled with the current page number, whatever total says.
    out += "</div>\n<div class=\"pagination\">\n  " + page_info(page) +
           "\n  <a class=\"J_SearchAsync next\">下一页</a>\n  <form method=\"get\">\n"
           "    到第 <input type=\"text\" value=\"" +
           std::to_string(page.current) +
           "\" size=\"3\" name=\"pageNo\"> 页\n    <button type=\"submit\">确定</button>\n"
           "  </form>\n</div>\n<div class=\"recommend\">\n";
    out += items_html(page, after, 950);
    out += "</div>\n</body></html>\n";
    return out;
}

// A title_form other than 1 or 2 writes no title element. The h3 heading always carries the title,
// whatever title_form is.
std::string single_item_html(std::string_view id, ItemIdForm form, int title_form,
                             std::string_view title) {
    std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"gbk\">";
    if (title_form == 1)
        out += "<title>" + std::string(title) + "</title>";
    else if (title_form == 2)
        out += "<title >" + std::string(title) + "</title>";
    out += "</head>\n<body>\n<script>\nvar g_config = {\n";
    const std::string v(id);
    switch (form) {
        case ItemIdForm::DoubleQuoted:
            out += "  itemId:\"" + v + "\",\n";
            break;
        case ItemIdForm::SingleQuoted:
            out += "  itemId:'" + v + "',\n";
            break;
        case ItemIdForm::BlankThenSingle:
            // The blank double-quoted itemId comes first, so a reader that stops at the first
            // itemId gets only blanks.
            out += "  itemId:\"  \",\n  itemId:'" + v + "',\n";
            break;
        case ItemIdForm::Padded:
            out += "        itemId           : '" + v + "',\n";
            break;
        // None, HiddenInput, JsInput and any out-of-range form write no itemId line in the script;
        // the two input forms add their hidden input after the script instead.
        default:
            break;
    }
    out += "  sellerId:\"100200300\",\n  shopName:\"模拟小店\"\n};\n</script>\n";
    if (form == ItemIdForm::HiddenInput)
        out += "<input type=\"hidden\" name=\"item_id\" value=\"" + v + "\"/>\n";
    if (form == ItemIdForm::JsInput)
        out += "<input type=\"hidden\" id=\"J_itemId\" value='" + v + "'/>\n";
    out +=
        "<div class=\"tb-detail-hd\"><h3>" + std::string(title) + "</h3></div>\n</body></html>\n";
    return out;
}

std::string utf8_to_gbk_bytes(std::string_view utf8) {
    // If the converter cannot be opened, the input is returned unchanged, so the caller gets UTF-8
    // bytes under a GBK header.
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(utf8);
    std::string out;
    std::string in(utf8);
    char* src = in.data();
    std::size_t src_left = in.size();
    char buffer[4096];
    // Converts through a 4096-byte buffer and appends whatever each call produced. E2BIG only
    // means the buffer filled, so the loop just goes round again from where iconv stopped.
    while (src_left > 0) {
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buffer, sizeof buffer - dst_left);
        // Any other failure (an unconvertible character, or a truncated sequence at the end)
        // writes one "?" and skips the lead byte. The inner loop then skips the following 10xxxxxx
        // continuation bytes, so a three-byte character becomes exactly one "?".
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A character GBK lacks (or a broken sequence): write "?" and skip it.
            out += '?';
            ++src;
            --src_left;
            while (src_left > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
                ++src;
                --src_left;
            }
        }
    }
    // The descriptor is closed only on the path that opened it; the early return above never had
    // one.
    iconv_close(cd);
    return out;
}

}  // namespace tovrel::marketsim
