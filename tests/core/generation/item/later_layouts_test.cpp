/*
 * Checks the readers for the later item-page and stock-answer layouts against captured fixture
 * files. It also checks that each classic marker still wins whenever it finds its text. The first
 * test reads each fixture through test::read_fixture and applies one reader per row. The second
 * test builds texts that hold both forms and shows which one is read.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/generation/item/item_page_fields.h"
#include "core/generation/item/item_sku.h"
#include "support/temp_home.h"

// The rules for the later (2017–2018) item pages and stock answers, over the real captures,
// and their place behind the classic markers.
namespace tovrel::generation {
namespace {

// Flattens the parsed SKUs into key=price; pairs so that a whole list compares as one string.
std::string sku_list(std::string_view page) {
    std::string out;
    for (const PageSku& sku : ordinary_page_skus(page))
        out += sku.key + "=" + sku.price + ";";
    return out;
}

TEST(LaterLayouts, RealCapturesGiveWhatThePagesShow) {
    struct Case {
        const char* capture;
        const char* field;
        std::function<std::string(std::string_view)> read;
        std::string expected;
    };
    // The shared SKU key prefix ends in a colon, and each row appends the last value.
    const std::string sku_key = "1627207:14360222;122216343:";
    // clang-format off
    const Case cases[] = {
        {"ordinary-item-2017-rendered.html", "price box", ordinary_item_price, "75.00"},
        {"ordinary-item-2017-rendered.html", "one-line SKU map", sku_list,
         "1627207:107121=75.00;1627207:28324=75.00;1627207:28326=75.00;1627207:28341=75.00;"
         "1627207:3271219=75.00;1627207:43327=75.00;1627207:60091=75.00;"},
        {"ordinary-item-2017-rendered.html", "padded stock address",
         [](std::string_view page) { return sib_address(page, "sku.example"); },
         "//sku.example/service/getData/1/p1/item/detail/sib.htm?itemId=45383717461"
         "&sellerId=2300470837&modules=dynStock,qrcode,viewer,price,duty,xmpPromotion,delivery,"
         "upp,activity,fqg,zjys,couponActivity,soldQuantity,contract,tradeContract"},
        {"sib-answer-1.json",          "item stock", sib_item_stock, "744"},
        {"sib-answer-2-damaged.jsonp", "item stock", sib_item_stock, "2499"},
        {"sib-answer-2-damaged.jsonp", "first SKU's stock",
         [&](std::string_view sib) { return sib_sku_stock(sib, sku_key + "3376466"); }, "500"},
        {"sib-answer-2-damaged.jsonp", "last SKU's stock",
         [&](std::string_view sib) { return sib_sku_stock(sib, sku_key + "568"); }, "499"},
        {"sib-answer-2-damaged.jsonp", "a SKU the answer lacks",
         [&](std::string_view sib) { return sib_sku_stock(sib, sku_key + "1"); }, ""},
        {"sib-answer-1.json",          "no SKU list at all",
         [&](std::string_view sib) { return sib_sku_stock(sib, sku_key + "568"); }, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.capture) + ": " + c.field);
        const std::string text = test::read_fixture(std::string("realpages/") + c.capture);
        // An empty read means the fixture is missing or empty, and the row stops before reading
        // it.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(c.read(text), c.expected);
    }
}

// Wherever a classic marker finds its text, the later rule is not asked, even when the later
// form stands in the same text.
TEST(LaterLayouts, ClassicMarkersComeFirst) {
    const std::string later_price = "<em class=\"tb-rmb-num\">99.00</em>";
    // The current_price input is read, and the later price box after it is ignored.
    EXPECT_EQ(ordinary_item_price("<input name=\"current_price\" value= \"10.00\">" + later_price),
              "10.00");

    const std::string later_skus =
        R"(";1:2;":{"oversold":false,"price":"8.00","skuId":"7","stock":"1"})";
    EXPECT_EQ(sku_list(later_skus + R"(";3:4;":{"price":"5.00","skuId":"6"})"), "3:4=5.00;");
    EXPECT_EQ(sku_list(later_skus), "1:2=8.00;");

    const std::string later_stock = R"(";1:2;":{"holdQuantity":0,"stock":7},"stock":70,)"
                                    R"("stockType":"normal")";
    // The classic stock answer in its padded CRLF layout. Put before the later answer, both its
    // item stock and its SKU stock win.
    const std::string classic_stock = "\"stock\":        \"5\",\";1:2;\":{\r\n" +
                                      std::string(44, ' ') + "\"oversold\":\"false\",\r\n" +
                                      std::string(16, ' ') + "\"stock\": \"3\"";
    EXPECT_EQ(sib_item_stock(classic_stock + later_stock), "5");
    EXPECT_EQ(sib_sku_stock(classic_stock + later_stock, "1:2"), "3");
    // Without the classic text, the later form gives the item total and the SKU's own stock.
    EXPECT_EQ(sib_item_stock(later_stock), "70");
    EXPECT_EQ(sib_sku_stock(later_stock, "1:2"), "7");
    // A key is matched as written, its characters never read as pattern operators.
    EXPECT_EQ(sib_sku_stock(later_stock, "1.2"), "");

    const std::string later_url = "wholeSibUrl      : '//a.example/later.htm?x=1',";
    EXPECT_EQ(sib_address("{\"wholeSibUrl\":\"//b.example/own.htm\"}" + later_url, "h"),
              "//b.example/own.htm");
    // A classic value holding only a query keeps that query on the given host's default
    // json/sib.htm path. The later address after it is ignored.
    EXPECT_EQ(sib_address("wholeSibUrl\":\"?q=2'" + later_url, "h"), "//h/json/sib.htm?q=2");
    // Without any address the default path on the given host is returned, with no query.
    EXPECT_EQ(sib_address("no address", "h"), "//h/json/sib.htm");
}

}  // namespace
}  // namespace tovrel::generation
