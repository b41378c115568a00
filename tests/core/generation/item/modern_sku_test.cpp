/*
 * Checks the small readers shared by the modern item forms: price conversion from fen, the price
 * of a price object, picture address normalising, SKU and stock assembly into an ItemRecord, and
 * the property list text. Each test runs a table of cases under SCOPED_TRACE, so a failing row is
 * named in the output.
 */
#include "core/generation/item/modern_sku.h"

#include <string>

#include <gtest/gtest.h>

namespace tovrel::generation {
namespace {

// Only a string of decimal digits converts. It is divided by 100 and trailing zeros in the cents
// are dropped, so 12350 gives 123.5, 149000 gives 1490 and 007 gives 0.07. A decimal point, a sign
// or an exponent gives an empty string.
TEST(modern_sku, FenToYuan) {
    struct Case {
        const char* fen;
        const char* yuan;
    };
    const Case cases[] = {
        {"13800", "138"}, {"149000", "1490"}, {"12350", "123.5"}, {"12345", "123.45"},
        {"5", "0.05"},    {"50", "0.5"},      {"0", "0"},         {"007", "0.07"},
        {"", ""},         {"12.5", ""},       {"-100", ""},       {"1e5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(yuan_from_fen(c.fen), c.yuan);
    }
}

// priceText is used as it stands unless it is a range. A range falls back to priceMoney in fen
// (129900 gives 1299), or to its lower end when there is no money. Text that is not a price, a
// non-object and nullptr all give an empty string.
TEST(modern_sku, PriceOfAPriceObject) {
    struct Case {
        const char* name;
        const char* json;
        const char* price;
    };
    const Case cases[] = {
        {"text as it stands", R"({"priceText":"138","priceMoney":"13800"})", "138"},
        {"text with cents", R"({"priceText":"238.00"})", "238.00"},
        {"range falls back to the money", R"({"priceText":"1299-1499","priceMoney":129900})",
         "1299"},
        {"range without money takes its lower end", R"({"priceText":"1399-1699"})", "1399"},
        {"money alone", R"({"priceMoney":"681000"})", "6810"},
        {"nothing usable", R"({"priceText":"面议"})", ""},
        {"not an object", R"("138")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<text::JsonValue> price = text::json_parse(c.json);
        ASSERT_TRUE(price.has_value());
        EXPECT_EQ(modern_price_text(&*price), c.price);
    }
    EXPECT_EQ(modern_price_text(nullptr), "");
}

// Addresses are trimmed and an http: or https: scheme is cut to a leading //. Anything that is not
// then // followed by more text, such as a relative path, a script or a bare //, gives an empty
// string.
TEST(modern_sku, PictureAddresses) {
    struct Case {
        const char* address;
        const char* fetched;
    };
    const Case cases[] = {
        {"https://img.alicdn.com/a/b~crop,0,185,1179,1179~_!!1.jpg",
         "//img.alicdn.com/a/b~crop,0,185,1179,1179~_!!1.jpg"},
        {"http://img.alicdn.com/a.jpg", "//img.alicdn.com/a.jpg"},
        {"//gw.alicdn.com/bao/uploaded/i1/a.jpg", "//gw.alicdn.com/bao/uploaded/i1/a.jpg"},
        {" //x/a.jpg ", "//x/a.jpg"},
        {"i1/1013510066/O1CN01.jpg", ""},
        {"javascript:alert(1)", ""},
        {"//", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(modern_picture_address(c.address), c.fetched);
    }
}

// skuBase.skus is joined to skuCore.sku2info by skuId, and entries are written in reverse list
// order. num is the sum of the SKU stocks when there are SKUs (4 + 5 = 9; 1 + 4 = 5 with no "0"
// entry), and the item's own quantity only when there are none. price is taken from the "0" entry,
// so it is empty where that entry is missing.
TEST(modern_sku, SkusPricesAndStocks) {
    struct Case {
        const char* name;
        const char* json;
        const char* sku_props;
        const char* num;
        const char* price;
    };
    const Case cases[] = {
        {"numbers and strings alike",
         R"({"skuBase":{"skus":[{"skuId":11,"propPath":"1:2"},{"skuId":"12","propPath":"1:3"}]},
             "skuCore":{"sku2info":{"0":{"price":{"priceText":"9"},"quantity":99},
               "11":{"price":{"priceMoney":1000},"quantity":"4"},
               "12":{"price":{"priceText":"11"},"quantity":5}}}})",
         "11:5::1:3;10:4::1:2;", "9", "9"},
        {"a SKU without its entry takes the item's price and no stock",
         R"({"skuBase":{"skus":[{"skuId":"7","propPath":"1:2"}]},
             "skuCore":{"sku2info":{"0":{"price":{"priceText":"3"},"quantity":1}}}})",
         "3:0::1:2;", "0", "3"},
        {"no SKUs: the whole item's stock",
         R"({"skuBase":{"skus":[]},"skuCore":{"sku2info":{"0":{"price":{"priceText":"5"},
             "quantity":"17"}}}})",
         "", "17", "5"},
        {"the seller's own property and values keep their pairs: two SKUs, two keys",
         R"({"skuBase":{"skus":[{"skuId":"1","propPath":"-1:-2;1627207:-3"},
                                {"skuId":"2","propPath":"-1:-1;1627207:-3"}]},
             "skuCore":{"sku2info":{"1":{"price":{"priceText":"2"},"quantity":1},
                                    "2":{"price":{"priceText":"2"},"quantity":4}}}})",
         "2:4::-1:-1;1627207:-3;2:1::-1:-2;1627207:-3;", "5", ""},
        {"keys and stocks that would break the list are not written",
         R"({"skuBase":{"skus":[{"skuId":"1","propPath":"1:2;x:\"3"},{"skuId":"2","propPath":"1:4"}]},
             "skuCore":{"sku2info":{"2":{"price":{"priceText":"2"},"quantity":"有货;9"}}}})",
         "2:0::1:4;", "0", ""},
        {"nothing at all", "{}", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<text::JsonValue> data = text::json_parse(c.json);
        ASSERT_TRUE(data.has_value());
        ItemRecord record;
        fill_modern_skus(data->find("skuBase"), data->find("skuCore"), nullptr, record);
        EXPECT_EQ(record.skuProps, c.sku_props);
        EXPECT_EQ(record.num, c.num);
        EXPECT_EQ(record.price, c.price);
    }
}

// A comma list yields one name:value pair per piece, so "S,M,L" gives three 尺码 pairs. Names and
// values are trimmed, a ';' inside a value becomes "//" so it cannot end the pair, and a pair with
// an empty name is left out.
TEST(modern_sku, PropertyListInTheMobileServicesForm) {
    const std::string list = modern_property_list({
        {"尺码", "S,M,L"},
        {" 型号", "小米8 青春版 "},
        {"材质", "棉;麻"},
        {"规格", "a,,b"},
        {"", "dropped"},
    });
    EXPECT_EQ(list, "尺码:S;尺码:M;尺码:L;型号:小米8 青春版;材质:棉//麻;规格:a,;规格:b;");
}

}  // namespace
}  // namespace tovrel::generation
