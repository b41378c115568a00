/*
 * Checks the item page readers against literal page fragments: GBK page decoding, titles, category
 * ids, location splits, mall and ordinary SKU maps, the stock-service address and headers, mobile
 * property lists, production dates and the food-safety block. Each test calls one free function
 * and compares its exact string or struct result, and no test shares state with another. Several
 * expectations depend on byte offsets counted in GBK, where ASCII is one byte and a Chinese
 * character is two. The helpers only build such pages.
 */
#include "core/generation/item/item_details.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/item/food_safety.h"
#include "core/generation/item/item_page_fields.h"
#include "core/generation/item/item_sku.h"
#include "core/generation/item/mobile_properties.h"
#include "core/text/codepage.h"

namespace tovrel::generation {
namespace {

// n GBK bytes of filler in front of a text.
std::string after_gbk_bytes(std::size_t n, std::string_view text) {
    // ASCII filler takes one byte per character in GBK as in UTF-8, so the text starts at
    // zero-based GBK offset n.
    return std::string(n, 'x') + std::string(text);
}

// Gives an empty string when times is zero or negative. Below, 2000 copies of a Chinese character
// make 4000 GBK bytes but 6000 UTF-8 bytes.
std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(ItemDetailsTest, PageBytesBecomeTextWithBlanksForNulBytes) {
    // The NUL byte sits between two separately encoded GBK pieces, and the expected text shows it
    // decoded as a single space.
    const std::string bytes =
        text::Utf8ToGbk("<title>甲") + std::string(1, '\0') + text::Utf8ToGbk("乙-淘宝网</title>");
    const std::string page = item_page_text(bytes);
    EXPECT_EQ(page, "<title>甲 乙-淘宝网</title>");
    // The site suffix after the dash is dropped, and the blank that replaced the NUL stays inside
    // the title.
    EXPECT_EQ(item_title(page), "甲 乙");
    // The mall marker is matched case-sensitively: the mixed-case form counts, while the
    // all-capitals form does not.
    EXPECT_TRUE(is_mall_page("<a>天猫Tmall.com</a>"));
    EXPECT_FALSE(is_mall_page("<a>天猫TMALL.com</a>"));
}

TEST(ItemDetailsTest, Titles) {
    struct Case {
        const char* name;
        std::string page;
        std::string title;
    };
    // Only the quote entity is decoded twice over. The ampersand entity stays as written, and an
    // already escaped entity is not decoded a second time.
    const Case cases[] = {
        {"ordinary title element", "<TITLE>连衣裙 夏-淘宝网</title>", "连衣裙 夏"},
        {"quote entity doubled, ampersand kept", "<title>A&quot;B&amp;C-淘宝网</title>",
         "A\"\"B&amp;C"},
        {"entity table in order",
         "<title>&apos;&lt;&gt;&middot;&rsquo;&mdash;&lsquo;&amp;lt;-淘宝网</title>",
         "'<>·’—‘&amp;lt;"},
        {"mall title from byte 5000 on, not before",
         "<title>鞋-tmall.com天猫</title>\"title\":\"早\"" +
             after_gbk_bytes(5000, "\"title\":\"科比&middot;3代\""),
         "科比·3代"},
        {"a title key that starts before byte 5000 is skipped",
         after_gbk_bytes(4995, "\"title\":\"早\"") + "\"title\":\"晚\"", "晚"},
        {"Chinese text counts two bytes towards 5000",
         repeat("中", 2000) + std::string(995, 'x') + "\"title\":\"早\"" + "\"title\":\"晚\"",
         "晚"},
        {"a title key at byte 5000 counts", after_gbk_bytes(4999, "\"title\":\"正\""), "正"},
        {"no title", "<title>淘宝网 - 淘！我喜欢</title>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item_title(c.page), c.title);
    }
}

TEST(ItemDetailsTest, CategoryIds) {
    // The digits after the escaped marker are returned, and they stop at the ampersand entity.
    EXPECT_EQ(item_category_id("exparams=\"category=ITEM%5F50012654&amp;userid=\""), "50012654");
    EXPECT_EQ(item_category_id("<div data-catid=\"50008055\" data-x>"), "50008055");
    // The lowercase escape is also recognised. When both forms are present, the item marker's
    // digits are returned here rather than the data-catid value.
    EXPECT_EQ(item_category_id("item%5f123&x data-catid=\"9\""), "123");
    // A page with neither marker gives an empty id.
    EXPECT_EQ(item_category_id("<div>"), "");
}

TEST(ItemDetailsTest, LocationsSplitByGbkBytes) {
    struct Case {
        std::string location;
        std::string state;
        std::string city;
    };
    const Case cases[] = {
        {"黑龙江哈尔滨", "黑龙江", "哈尔滨"},
        {"内蒙古呼和浩特", "内蒙古", "呼和浩特"},
        {"浙江杭州", "浙江", "杭州"},
        {"上海", "上海", "上海"},
        {"", "", ""},
        {"广东" + std::string(120, 'a'), "广东", std::string(100, 'a')},
        // A character across the split stays whole with the city: none is lost.
        {"A浙江杭州", "A浙", "江杭州"},
        {"1黑龙江哈尔滨", "1黑龙", "江哈尔滨"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        const ItemLocation split = split_location(c.location);
        EXPECT_EQ(split.state, c.state);
        EXPECT_EQ(split.city, c.city);
    }
}

TEST(ItemDetailsTest, MallSkusStandInReverseOrderWithoutNegativePairs) {
    const std::string page =
        R"x(x";y":"z","skuMap":{";1627207:28320;-1:-2;":{"cspuId":1,"price":"12.00","priceCent":1200,"skuId":"31","stock":5},";1627207:28326;":{"cspuId":2,"price":"13.00","priceCent":1300,"skuId":"32","stock":0}}})x";
    // A '";' before the map cannot start a key: keys hold no quote.
    EXPECT_EQ(mall_sku_props(page), "13.00:0::1627207:28326;12.00:5::1627207:28320;");
    const std::string clean =
        R"x("skuMap":{";1627207:28320;-1:-2;":{"cspuId":1,"price":"12.00","priceCent":1200,"skuId":"31","stock":5},";1627207:28326;":{"cspuId":2,"price":"13.00","priceCent":1300,"skuId":"32","stock":0}})x";
    EXPECT_EQ(mall_sku_props(clean), "13.00:0::1627207:28326;12.00:5::1627207:28320;");
    // Without a SKU map the result is empty.
    EXPECT_EQ(mall_sku_props("no skus"), "");

    // The real mall page keeps its propertyPics map, with keys of the same form, before the
    // SKU map on the same line.
    const std::string pictures_first =
        R"x({"propertyPics":{";1627207:28320;":["//img/a.jpg"],";1627207:28326;":["//img/b.jpg"]},"valItemInfo":{"skuMap":{";1627207:28320;":{"cspuId":1,"price":"12.00","priceCent":1200,"skuId":"31","stock":5},";1627207:28326;":{"cspuId":2,"price":"13.00","priceCent":1300,"skuId":"32","stock":0}}}})x";
    // The picture map's keys have the same shape but add no entries, so only the SKU map's two
    // entries appear.
    EXPECT_EQ(mall_sku_props(pictures_first), "13.00:0::1627207:28326;12.00:5::1627207:28320;");
}

TEST(ItemDetailsTest, OrdinarySkusFromEitherLayout) {
    struct Case {
        const char* name;
        std::string page;
        std::vector<PageSku> skus;
    };
    const Case cases[] = {
        {"spread layout",
         "skuMap: {\r\n\";20509:28314;1627207:28320;\":{\r\n    \"skuId\" : \"1\",\r\n    "
         "\"oversold\": \"false\",\r\n    \"price\" : \"9.50\",\r\n    \"stock\" : \"3\"\r\n},\r\n"
         "\";20509:28315;\":{\r\n    \"skuId\" : \"2\",\r\n    \"oversold\":\"false\" ,\r\n    "
         "\"price\" : \"9.60\",\r\n    \"stock\" :\"0\"\r\n}\r\n",
         {{"20509:28314;1627207:28320", "9.50"}, {"20509:28315", "9.60"}}},
        {"one-line layout when the spread one finds nothing",
         R"x({"skuMap":{";1627207:28320;":{"price":"59.00","skuId":"1","stock":"3"},";1627207:28326;":{"price":"61.00","skuId":"2"}}})x",
         {{"1627207:28320", "59.00"}, {"1627207:28326", "61.00"}}},
        {"the later layout when neither finds anything",
         R"x(skuMap : {";1627207:107121;":{"oversold":false,"price":"75.00","skuId":"3","stock":"2"}})x",
         {{"1627207:107121", "75.00"}}},
        {"no layout at all", "skuMap : {}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PageSku> skus = ordinary_page_skus(c.page);
        ASSERT_EQ(skus.size(), c.skus.size());
        for (std::size_t i = 0; i < skus.size(); ++i) {
            EXPECT_EQ(skus[i].key, c.skus[i].key);
            EXPECT_EQ(skus[i].price, c.skus[i].price);
        }
    }
}

TEST(ItemDetailsTest, TheStockServiceAddressAndItsHeaders) {
    // The quoted JSON form is returned exactly as written, with its own host.
    EXPECT_EQ(sib_address(R"(x "wholeSibUrl":"//s.example/sib.htm?itemId=1&m=a" y)", "skip:1"),
              "//s.example/sib.htm?itemId=1&m=a");
    // A later page's padded address: its path and query, on the stock service's host.
    EXPECT_EQ(sib_address("wholeSibUrl      : '//s.example/sib.htm?itemId=1',", "skip:1"),
              "//skip:1/sib.htm?itemId=1");

    web::Endpoints endpoints;
    endpoints.MarketItemHost = "item.example:81";
    endpoints.SkuSkipHost = "skip.example:444";
    // The Referer is built from MarketItemHost and the item id, and Host comes from SkuSkipHost.
    // Every line ends in CRLF, in this fixed order.
    EXPECT_EQ(sib_header_text(endpoints, "42"),
              "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
              "Referer: https://item.example:81/item.htm?id=42\r\n"
              "User-Agent: Mozilla/4.0\r\n"
              "Host: skip.example:444\r\n"
              "Pragma: no-cache\r\n");
}

TEST(ItemDetailsTest, PerSkuStockNeedsTheServicesExactLayout) {
    // The entry must keep the service's exact layout: CRLF line ends, 44 spaces before oversold
    // and 16 before stock.
    const std::string entry = "\";1:2;3:4;\":{\r\n" + std::string(44, ' ') +
                              "\"oversold\":\"false\",\r\n" + std::string(16, ' ') +
                              "\"stock\": \"17\"\r\n}";
    EXPECT_EQ(sib_sku_stock(entry, "1:2;3:4"), "17");
    // Matching "3:4" still finds the entry because ";3:4;" ends the full key. "1:2" fails because
    // its key does not end there.
    EXPECT_EQ(sib_sku_stock(entry, "3:4"), "17");  // a key's tail finds the same entry
    EXPECT_EQ(sib_sku_stock(entry, "1:2"), "");
    std::string lf_only = entry;
    // Removing the first CR breaks the layout, so no stock is found.
    lf_only.erase(lf_only.find('\r'), 1);
    EXPECT_EQ(sib_sku_stock(lf_only, "1:2;3:4"), "");
    // The output reverses the input order. A SKU with no stock entry in the answer gets an empty
    // stock field, and the other gets 17 from the entry.
    EXPECT_EQ(ordinary_sku_props({{"1:2;3:4", "5.00"}, {"9:9", "6.00"}}, entry),
              "6.00:::9:9;5.00:17::1:2;3:4;");
    EXPECT_EQ(ordinary_sku_props({}, entry), "");
}

TEST(ItemDetailsTest, property_list_from_mobile_detail) {
    struct Case {
        const char* name;
        std::string props;  // the JSON array text
        std::string list;
    };
    const Case cases[] = {
        {"one entry per comma piece", R"([{"name":"尺码","value":"S,M,L"}])",
         "尺码:S;尺码:M;尺码:L;"},
        {"a semicolon becomes //", R"([{"name":"季节","value":"夏季;春季"}])", "季节:夏季//春季;"},
        {"a doubled comma keeps one comma", R"([{"name":"码","value":"40,,41"}])", "码:40,;码:41;"},
        {"backslash quotes become quotes", R"([{"name":"风格","value":"通勤 \"简约\""}])",
         "风格:通勤 \"简约\";"},
        {"order kept, empty value", R"([{"name":"b","value":"2"},{"name":"a","value":""}])",
         "b:2;a:;"},
        {"escapes read, an escaped semicolon kept out of the list",
         R"([{"name":"\u4EA7\u5730","value":"\u6D59\u6C5F\u003B\u676D\/\u5DDE"}])",
         "产地:浙江//杭/州;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wraps each props array in the mobile detail answer's shape, inside data, with a descInfo
        // sibling after it.
        const std::string json = R"({"data":{"props":)" + c.props + R"(,"descInfo":{}}})";
        EXPECT_EQ(property_list_from_mobile_detail(json), c.list);
    }
    // An answer without data, such as an error code list, gives an empty list.
    EXPECT_EQ(property_list_from_mobile_detail(R"({"ret":["ERRCODE_QUERY_DETAIL_FAIL"]})"), "");
    EXPECT_EQ(mobile_detail_address("m.example", "7"), "http://m.example/cache/wdetail/5.0/?id=7");
}

TEST(ItemDetailsTest, ProductionDates) {
    struct Case {
        const char* name;
        std::string start;
        std::string end;
        std::string block;
    };
    const Case cases[] = {
        {"month end", "2015-01-05", "2015-03-31",
         "2015-03-31;product_date_start:2015-01-05;stock_date_end:2015-04-08;stock_date_start:"
         "2015-04-01"},
        {"leap day and other forms", "2016年2月1日", " 2016/2/29\r\n",
         "2016-02-29;product_date_start:2016-02-01;stock_date_end:2016-03-08;stock_date_start:"
         "2016-03-01"},
        {"year end, time part", "2015.12.1", "2015-12-31 08:00:00",
         "2015-12-31;product_date_start:2015-12-01;stock_date_end:2016-01-08;stock_date_start:"
         "2016-01-01"},
        {"no end date", "2015-01-05", "",
         ";product_date_start:;stock_date_end:;stock_date_start:;"},
        {"an end that is no date gives empty dates", "2015-01-05", "见包装",
         ";product_date_start:2015-01-05;stock_date_end:;stock_date_start:"},
        {"no such day", "2015-02-30", "2015-13-01",
         ";product_date_start:;stock_date_end:;stock_date_start:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(production_date_block(c.start, c.end), c.block);
    }
}

TEST(ItemDetailsTest, ProductionDatesOnBothPageKinds) {
    // On an ordinary page both dates sit on the label's line, joined by the Chinese "to" word, and
    // the padded lines after them run to the closing div.
    const std::string ordinary = "生产日期: 2015-01-05 至 2015-03-31\n" + std::string(20, ' ') +
                                 "\n" + std::string(16, ' ') + "\n" + std::string(16, ' ') +
                                 "</div>";
    const ProductionDates o = page_production_dates(ordinary, false);
    EXPECT_EQ(o.start, "2015-01-05");
    EXPECT_EQ(o.end, "2015-03-31");
    const std::string mall = "生产日期: \r\n" + std::string(10, '\t') + "    2015-01-05 " +
                             std::string(10, '\t') + "     至 2015-03-31" + std::string(9, '\t') +
                             "</div>";
    const ProductionDates m = page_production_dates(mall, true);
    EXPECT_EQ(m.start, "2015-01-05");
    EXPECT_EQ(m.end, "2015-03-31");
    EXPECT_EQ(page_production_dates(mall, false).end, "");
}

TEST(ItemDetailsTest, TheFoodBlockTakesOverItsEntries) {
    // The list is changed in place: food labels are removed and mapped to sorted keys. The factory
    // name fills both factory and supplier, and the trailing comma of the factory site becomes a
    // full-width comma.
    std::string list =
        "品牌:老街;厂名:老街食品;厂址:道里区,;厂址:中央大街;厂家联系方式:0451;配料表:面粉;"
        "储藏方法:阴凉;保质期:180;食品添加剂:无;生产许可证编号:QS23;产品标准号:GB/T 1;"
        "水果种类:苹果;";
    const std::string page = "生产日期: 2015-01-05 至 2015-03-31\n" + std::string(20, ' ') + "\n" +
                             std::string(16, ' ') + "\n" + std::string(16, ' ') + "</div>";
    // The production date block is spliced in after "product_date_end:", so its leading end date
    // and the ";supplier" that follows fit together.
    EXPECT_EQ(build_food_safety_block(list, page, false),
              "contact:0451;design_code:GB/T 1;factory:老街食品;factory_site:道里区，;"
              "food_additive:无;mix:面粉;period:180;plan_storage:阴凉;prd_license_no:QS23;"
              "product_date_end:2015-03-31;product_date_start:2015-01-05;stock_date_end:2015-04-"
              "08;stock_date_start:2015-04-01;supplier:老街食品;");
    // Only the first entry of a label is taken over; the fruit kind only triggers the block.
    EXPECT_EQ(list, "品牌:老街;厂址:中央大街;水果种类:苹果;");

    std::string fruit = "水果种类:苹果;";
    // The fruit-kind label alone opens the block with every field empty. The empty date block's
    // trailing semicolon produces the ";;" before supplier.
    EXPECT_EQ(build_food_safety_block(fruit, "", true),
              "contact:;design_code:;factory:;factory_site:;food_additive:;mix:;period:;"
              "plan_storage:;prd_license_no:;product_date_end:;product_date_start:;stock_date_"
              "end:;stock_date_start:;;supplier:;");
    EXPECT_EQ(fruit, "水果种类:苹果;");

    std::string plain = "品牌:x;厂名:y;";
    // Brand and factory name alone do not open the block, and the list is left unchanged.
    EXPECT_EQ(build_food_safety_block(plain, page, false), "");
    EXPECT_EQ(plain, "品牌:x;厂名:y;");
}

TEST(ItemDetailsTest, TheStartLogLine) {
    // The thread number, the item's index and the total appear in a fixed Chinese template with
    // fixed spacing.
    EXPECT_EQ(detail_start_log_line(3, 12, 40), "线程：3  开始获取 第：12/40 个宝贝   基本信息！");
}

}  // namespace
}  // namespace tovrel::generation
