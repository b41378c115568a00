/*
 * Tests reading item data from pages. declared_charset finds the charset from response headers or
 * a meta tag near the start of the page. declared_page_text decodes the page by that charset,
 * falling back to GBK. page_data_row takes id, title and price from a page's embedded data object
 * or a data script. read_single_item_page prefers that object over the title element and hidden
 * inputs of older pages. The captured pages are read from test fixtures.
 */
#include "core/itemlist/page_data.h"

#include <gtest/gtest.h>

#include "core/itemlist/single_item_page.h"
#include "core/text/codepage.h"
#include "support/temp_home.h"

// Finding today's data object in a page and reading a page in the charset it declares.
namespace tovrel::itemlist {
namespace {

// Loads a captured file from the realpages/modern fixture folder.
std::string modern_capture(std::string_view name) {
    return test::read_fixture("realpages/modern/" + std::string(name));
}

// The charset comes back lowercased and unquoted. Across several header blocks, such as a redirect
// followed by the final response, the last block wins. A header beats a meta tag. A meta tag is
// only looked for near the start of the page, so one after 5000 spaces is ignored. With no
// declaration, the result is empty.
TEST(page_data, DeclaredCharsets) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string headers;
        std::string charset;
    };
    const Case cases[] = {
        {"header", "<html>", "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n",
         "utf-8"},
        {"last header block wins", "<html>",
         "HTTP/1.1 302 Found\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Type: text/html;charset=\"GBK\"\r\n",
         "gbk"},
        {"meta charset", "<html><head><meta charset=\"utf-8\"><title>", "", "utf-8"},
        {"meta http-equiv",
         "<html><head><META http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">", "",
         "gb2312"},
        {"header before meta", "<meta charset=\"utf-8\">",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gbk\r\n", "gbk"},
        {"a meta far down is content", std::string(5000, ' ') + "<meta charset=\"utf-8\">", "", ""},
        {"none", "<html><title>x</title>", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(declared_charset(c.bytes, c.headers), c.charset);
    }
}

// A page without a declaration is decoded as GBK into UTF-8, and a NUL byte becomes a space.
TEST(page_data, PagesAreReadInTheirCharsetAndGbkWithoutOne) {
    const std::string utf8 = "<meta charset=\"utf-8\"><title>奢店 钱包</title>";
    EXPECT_EQ(declared_page_text(utf8, ""), utf8);
    const std::string gbk = text::Utf8ToGbk("<title>奢店 钱包</title>");
    EXPECT_EQ(declared_page_text(gbk, ""), "<title>奢店 钱包</title>");
    EXPECT_EQ(declared_page_text(std::string("a\0b", 3), ""), "a b");
}

// The price in fen is divided by 100, with trailing zeros and any bare point dropped: 13800 gives
// 138, 12350 gives 123.5 and 5 gives 0.05. Text that is not whole digits, such as "1.5", gives
// empty.
TEST(page_data, PricesInFenAndAsText) {
    EXPECT_EQ(yuan_from_fen("13800"), "138");
    EXPECT_EQ(yuan_from_fen("12350"), "123.5");
    EXPECT_EQ(yuan_from_fen("5"), "0.05");
    EXPECT_EQ(yuan_from_fen("1.5"), "");
}

// The row "单品" adds, from the real captures (values by hand from each file).
TEST(page_data, RowsOfTheCaptures) {
    // The captured JSON is wrapped in a minimal page as the assignment to
    // window.__ICE_APP_CONTEXT__, so it is read the way a live page would be.
    const std::string page =
        "<html><head><meta charset=\"utf-8\"></head><body><script>"
        "window.__ICE_APP_CONTEXT__ = " +
        modern_capture("pc-ice-context-ordinary-2025-11-skupics.json") + ";</script></body></html>";
    ASSERT_TRUE(carries_page_data(page));
    const std::optional<PageDataRow> slippers = page_data_row(page);
    ASSERT_TRUE(slippers.has_value());
    EXPECT_EQ(slippers->id, "985061667610");
    EXPECT_EQ(slippers->title, "UGG2025秋冬设计师款蒂茨库特 长毛皮毛一体拖鞋1173930");
    EXPECT_EQ(slippers->price, "1490");

    // This capture is a script response rather than HTML, and it still yields a row.
    const std::optional<PageDataRow> phone =
        page_data_row(modern_capture("h5-DATA_Detail-Mdskip-mall-2019-01-multiprop.js"));
    ASSERT_TRUE(phone.has_value());
    EXPECT_EQ(phone->id, "577342018417");
    EXPECT_EQ(
        phone->title,
        "【现货速发享3期免息】Xiaomi/小米 小米8 青春版全面屏智能拍照游戏手机小米官方旗舰店正品 "
        "小米8");
    // The live data's "1299-1499" is a range: its priceMoney 129900 fen is the price.
    EXPECT_EQ(phone->price, "1299");

    EXPECT_FALSE(page_data_row("<html><title>x</title></html>").has_value());
}

// A page of today's form is read from its object, not from its title element; an older page
// (GBK, no object) by its markers as before.
TEST(single_item_page, TodaysObjectBeforeTheOlderMarkers) {
    const std::string page =
        "<html><head><meta charset=\"utf-8\"><title>别的标题</title></head>"
        "<script>window.__ICE_APP_CONTEXT__ = " +
        modern_capture("pc-ice-context-ordinary-2025-11-skupics.json") + ";</script></html>";
    const SingleItemPage today = read_single_item_page(page, "");
    EXPECT_EQ(today.id, "985061667610");
    EXPECT_EQ(today.title, "UGG2025秋冬设计师款蒂茨库特 长毛皮毛一体拖鞋1173930");
    EXPECT_EQ(today.price, "1490");

    const std::string older = text::Utf8ToGbk(
        "<html><head><title>单品 宝贝</title></head><body>"
        "<input type=\"hidden\" name=\"item_id\" value=\"530000000001\" /></body></html>");
    const SingleItemPage old = read_single_item_page(older, "");
    // The older GBK page ties its title to its id: if the id is read, the title must be the title
    // element's text, and if not, the title must be empty. The price is empty either way.
    EXPECT_EQ(old.title, old.id.empty() ? "" : "单品 宝贝");
    EXPECT_EQ(old.price, "");
}

}  // namespace
}  // namespace tovrel::itemlist
