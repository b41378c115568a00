/*
 * Checks that the simulator's JSON escaping, stock answers, item pages and shop listings take the
 * forms the real services write. Some tests compare exact escapes. Others search the simulator's
 * output, and for the later form also fixture captures read through test::read_fixture, for pieces
 * of text with std::string::find.
 */
#include <string>

#include <gtest/gtest.h>

#include "marketsim/description_routes.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"
#include "marketsim/json_text.h"
#include "marketsim/shop_catalog.h"
#include "marketsim/shop_pages.h"
#include "support/temp_home.h"

// The simulator must answer in the forms the real services use; a kinder answer would hide
// faults in the readers.
namespace tovrel::marketsim {
namespace {

TEST(MarketsimRealForms, JsonStringsAsTheStockServiceWritesThem) {
    EXPECT_EQ(json_ascii("广东汕头"), R"(\u5E7F\u4E1C\u6C55\u5934)");
    EXPECT_EQ(json_ascii("//a\"b\\"), R"(\/\/a\"b\\)");
    EXPECT_EQ(json_ascii("\xF0\x9F\x98\x80"), R"(\uD83D\uDE00)");
    EXPECT_EQ(json_escaped("a\"/"), "a\\\"/");
}

TEST(MarketsimRealForms, StockAnswersEscapeTheirCities) {
    for (const SimItem& item : sim_items()) {
        // Mall items and items without a send city have no sendCity field to check.
        if (item.mall || !item.send_city)
            continue;
        SCOPED_TRACE(item.id);
        const std::string sib = sib_answer_utf8(item);
        EXPECT_NE(sib.find("\"sendCity\":\"" + json_ascii(item.location) + "\""),
                  std::string::npos);
        // The raw location must appear nowhere, so an unescaped copy of the city anywhere in the
        // answer fails the test.
        EXPECT_EQ(sib.find(item.location), std::string::npos);
    }
}

TEST(MarketsimRealForms, MallPagesCarryPropertyPicturesBeforeTheSkuMapOnOneLine) {
    int mall_pages = 0;
    for (const SimItem& item : sim_items()) {
        if (!item.mall || item.skus.empty())
            continue;
        SCOPED_TRACE(item.id);
        ++mall_pages;
        const std::string page = item_page_utf8(item, 0);
        // The pattern takes in the opening quote and semicolon of the first key, so only a map
        // whose first key starts that way matches.
        const std::size_t pictures = page.find("\"propertyPics\":{\";");
        const std::size_t skus = page.find("\"skuMap\":{");
        ASSERT_NE(pictures, std::string::npos);
        ASSERT_NE(skus, std::string::npos);
        EXPECT_LT(pictures, skus);
        // Equal positions for the next newline after each match mean the pictures and the SKU map
        // sit on the same line.
        EXPECT_EQ(page.find('\n', pictures), page.find('\n', skus));
    }
    // Without this count, a catalog with no mall item carrying SKUs would let the loop pass
    // without checking anything.
    EXPECT_GT(mall_pages, 0);
}

// The later form, piece by piece as the real captures write it.
TEST(MarketsimRealForms, LaterPagesWriteWhatTheRealCapturesWrite) {
    const SimItem* item = find_sim_item("520000000001");
    ASSERT_NE(item, nullptr);
    const std::string page = item_page_utf8(*item, 443, PageGeneration::Later);
    const std::string sib = sib_answer_utf8(*item, PageGeneration::Later);
    const auto listing = shop_listing_page("later", {"", 1});
    ASSERT_TRUE(listing.has_value());
    const std::string shop = listing_page_html(*listing);
    struct Case {
        const char* capture;
        // A reference to page, sib or shop, all of which outlive the cases array.
        const std::string& text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"ordinary-item-2017-rendered.html",
         page,
         {"<meta charset=\"gbk\">", "        itemId           : '",
          "        wholeSibUrl      : '//", "sib.htm?itemId=", "            skuMap     : {\";",
          ";\":{\"oversold\":false,\"price\":\"", "<em class=\"tb-rmb-num\">",
          "<span id=\"J_SpanStock\" class=\"tb-count\">", "data-catid=\"", "-淘宝网</title>"}},
        {"sib-answer-2-damaged.jsonp",
         sib,
         {"{\"code\":{\"code\":0,\"message\":\"SUCCESS\"},\"data\":{\"viewer\":{",
          "\"dynStock\":{\"holdQuantity\":0,\"sellableQuantity\":", "\"sku\":{\";",
          ";\":{\"holdQuantity\":0,\"oversold\":false,\"sellableQuantity\":",
          ",\"stockType\":\"normal\"}", "\"sendCity\":\"\\u", "\"dataUrl\":\"\\/\\/"}},
        {"shop-search-tmall-2018.html",
         shop,
         {"<dl class=\"item \" data-id=\"", "<a class=\"item-name J_TGoldData\" atpanel=\"",
          "&amp;id=", "<span class=\"c-price\">", "<span class=\"sale-num\">",
          "<b class=\"ui-page-s-len\">"}},
    };
    for (const Case& c : cases) {
        const std::string capture = test::read_fixture(std::string("realpages/") + c.capture);
        for (const std::string& piece : c.pieces) {
            SCOPED_TRACE(std::string(c.capture) + ": " + piece);
            // Each piece must be found both in the real capture and in the simulator's text, so a
            // piece that only one of them writes fails.
            EXPECT_NE(capture.find(piece), std::string::npos);
            EXPECT_NE(c.text.find(piece), std::string::npos);
        }
    }
    // The stock answer is one line of ASCII: every string in escapes.
    for (const char ch : sib) {
        // A byte of 0x80 or above would be raw UTF-8 left unescaped, and a newline would split the
        // answer over two lines.
        EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
        EXPECT_NE(ch, '\n');
    }
}

}  // namespace
}  // namespace tovrel::marketsim
