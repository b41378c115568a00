/*
 * Checks the scanners that pull an item id, a page title, a shop host, a category kind and base,
 * an item count and a page total out of raw page text or an address. Each scanner returns an empty
 * string when nothing matches, so every table keeps a "none" or "missing" row to pin that down.
 */
#include "core/itemlist/address_markers.h"

#include <gtest/gtest.h>

namespace tovrel::itemlist {
namespace {

TEST(AddressMarkersTest, FindsTheItemIdInOrder) {
    struct Case {
        const char* name;
        const char* page;
        const char* id;
    };
    // The order of marker forms decides, not position in the page: in "first wins" the
    // double-quoted "1" beats the earlier single-quoted "2". A value of only blanks is skipped for
    // the next marker, yet a value with content keeps its blanks (" 66 ").
    const Case cases[] = {
        {"double quotes", "x itemId:\"111\", y", "111"},
        {"single quotes", "itemId:'222', y", "222"},
        {"hidden input", "<input name=\"item_id\" value=\"333\"/>", "333"},
        {"script input", "<input id=\"J_itemId\" value='444'/>", "444"},
        {"first blank, second used", "itemId:\"  \", itemId:'555',", "555"},
        {"first wins", "itemId:'2', itemId:\"1\",", "1"},
        {"kept untrimmed", "itemId:\" 66 \",", " 66 "},
        {"case ignored", "ITEMID:\"77\",", "77"},
        {"none", "<html>nothing</html>", ""},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the failing row, since every row shares one EXPECT.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_item_id(c.page), c.id);
    }
}

// find_title accepts a blank before the closing bracket of the opening tag and ignores tag case; a
// page with no title gives an empty string.
TEST(AddressMarkersTest, FindsTheTitleInEitherForm) {
    EXPECT_EQ(find_title("<title>宝贝 一</title>"), "宝贝 一");
    EXPECT_EQ(find_title("<title >宝贝二</title>"), "宝贝二");
    EXPECT_EQ(find_title("<TITLE>A</TITLE>"), "A");
    EXPECT_EQ(find_title("<h1>no title</h1>"), "");
}

// An https address is looked for before an http one, so "b.example" wins in the mixed line though
// the http address comes first; the host must follow a scheme and end in a slash, else the result
// is empty.
TEST(AddressMarkersTest, TakesTheShopHostHttpsFirst) {
    EXPECT_EQ(shop_host_of("https://shop1.taobao.com/index.htm"), "shop1.taobao.com");
    EXPECT_EQ(shop_host_of("http://shop2.taobao.com/"), "shop2.taobao.com");
    EXPECT_EQ(shop_host_of("see http://a.example/ and https://b.example/"), "b.example");
    EXPECT_EQ(shop_host_of("https://no-slash.example"), "");
    EXPECT_EQ(shop_host_of("shop3.taobao.com/"), "");
}

TEST(AddressMarkersTest, RecognisesCategoryKinds) {
    const char* host = "s.example";
    struct Case {
        const char* name;
        const char* address;
        int kind;
        const char* base;
    };
    const Case cases[] = {
        {"scid", "https://s.example/search.htm?search=y&scid=12&x=1", 1, "12"},
        {"scid after a question mark", "https://s.example/search.htm?scid=12&x=1", 1, ""},
        {"catId", "https://s.example/search.htm?a=1&catId=34&b=2", 2, "34"},
        {"category page", "https://s.example/category-123-4.htm", 2, "123"},
        {"category page without dash", "https://s.example/category-55.htm?x", 2, "55"},
        {"searcy_type", "https://s.example/search.htm?searcy_type=item&catId=7", 3,
         "https://s.example/s.example/search.htm?searcy_type=item&catId=7"},
        {"categoryp", " https://s.example/categoryp-9.htm?q=1 ", 3,
         "https://s.example/s.example/categoryp-9.htm?q=1"},
        {"category and scid, #bd removed", "https://s.example/category-8.htm?search=y&scid=8#bd", 3,
         "https://s.example/s.example/category-8.htm?search=y&scid=8"},
        {"containment is case-sensitive", "https://s.example/search.htm?x=1&SCID=5&", 0, ""},
        {"nothing", "https://s.example/index.htm", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CategoryAddress got = recognise_category(c.address, host);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.base, c.base);
    }
}

TEST(AddressMarkersTest, ReadsCountAndPageTotal) {
    // The count is the text inside the span, trimmed of blanks: " 64 " gives "64".
    EXPECT_EQ(item_count_text("共搜索到<span> 64 </span>个符合条件的商品。"), "64");
    EXPECT_EQ(item_count_text("no count"), "");
    struct Case {
        const char* name;
        const char* page;
        const char* total;
    };
    // The total is the number after the slash. The page-info span is tried before the
    // ui-page-s-len form, so "8" wins in the mixed case though the b tag comes first; text without
    // a slash gives an empty total.
    const Case cases[] = {
        {"span quoted", "<span class=\"page-info\">1/7</span>", "7"},
        {"span unquoted", "<span class=page-info>2/36</span>", "36"},
        {"b quoted", "<b class=\"ui-page-s-len\">1/4</b>", "4"},
        {"b unquoted", "<b class=ui-page-s-len>3/3</b>", "3"},
        {"first form wins", "<b class=ui-page-s-len>1/9</b><span class=page-info>1/8</span>", "8"},
        {"no slash", "<span class=\"page-info\">7</span>", ""},
        {"missing", "<div>1/2</div>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page_total_text(c.page), c.total);
    }
}

}  // namespace
}  // namespace tovrel::itemlist
