/*
 * Checks that the readers of today's item data turn real captured pages and response objects into
 * an ItemRecord plus pictures, sale values, a property list and a description address. Captures
 * are loaded as text through modern_capture, and parsed_capture parses them first for the readers
 * that take an object. app_context_page wraps one capture in a script assignment, so the page
 * reader and the object reader can be compared on the same data. The cases cover the desktop app
 * context, the desktop res object, the getdetail answer and the 2019 mobile page, then inputs that
 * must read as nothing.
 */
#include "core/generation/item/modern_item.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/generation/item/gateway_answers.h"
#include "core/generation/pictures/picture_names.h"
#include "support/temp_home.h"

// Today's item data, read from the real captures themselves. Every expected value below was
// taken by hand from the capture it is checked against.
namespace tovrel::generation {
namespace {

using text::JsonValue;

// Captures are looked up by file name alone under realpages/modern.
std::string modern_capture(std::string_view name) {
    return test::read_fixture("realpages/modern/" + std::string(name));
}

// A capture that does not parse fails the current test through EXPECT_TRUE but still returns an
// empty JsonValue, so the caller runs on and its own assertions show what then goes missing.
JsonValue parsed_capture(std::string_view name) {
    std::optional<JsonValue> value = text::json_parse(modern_capture(name));
    EXPECT_TRUE(value.has_value()) << name;
    return value.value_or(JsonValue());
}

// Counts non-overlapping hits: after each one the search resumes past the whole piece, so in
// "aaaa" the piece "aa" counts 2, not 3. The tests use it to count SKU entries, each of which
// holds exactly one "::".
std::size_t count_of(std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

// The app context capture is the object a page assigns; the page around it is ours.
std::string app_context_page() {
    // The capture text goes in unchanged between the assignment and its semicolon, so
    // PageAndObjectReadAlike can compare the page reader against read_modern_res on identical
    // data.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><script>"
           "window.__ICE_APP_CONTEXT__ = " +
           modern_capture("pc-ice-context-ordinary-2025-11-skupics.json") +
           ";</script></body></html>";
}

// has_app_context is asserted before reading, so a failure there points at detection rather than
// at the reading itself.
TEST(modern_item, AppContextPageOfAnOrdinarySeller) {
    const std::string page = app_context_page();
    ASSERT_TRUE(has_app_context(page));
    const std::optional<ModernItem> item = read_app_context_page(page);
    ASSERT_TRUE(item.has_value());
    const ItemRecord& r = item->record;
    EXPECT_EQ(r.title, "UGG2025秋冬设计师款蒂茨库特 长毛皮毛一体拖鞋1173930");
    // Here the id comes from the capture itself; when apply_modern_item fills a work item, the
    // job's id replaces it.
    EXPECT_EQ(r.num_id, "985061667610");
    EXPECT_FALSE(item->mall);
    // Only rootCatId 50006843 is given: the category stays empty, never the root id.
    EXPECT_TRUE(item->category_to_choose);
    EXPECT_EQ(r.cid, "");
    EXPECT_EQ(r.location_state, "美国");
    EXPECT_EQ(r.location_city, "美国");
    EXPECT_EQ(r.price, "1490");
    // 32 SKUs, 28 of stock 7, 3 of 6... summed by hand: 212 (sku2info "0" says 200).
    EXPECT_EQ(count_of(r.skuProps, "::"), 32u);
    EXPECT_EQ(r.num, "212");
    // Entries take the form price:stock::propPath; with the path's pairs joined by ';'. Pinning
    // both the first and the last entry checks the SKU order as well as the contents.
    EXPECT_TRUE(r.skuProps.starts_with("1490:7::1627207:31073814112;20549:7913434042;"));
    EXPECT_TRUE(
        r.skuProps.ends_with("1490:5::1627207:40976357771;20549:9181973234;"
                             "1490:3::1627207:40976357771;20549:9181973233;"));
    EXPECT_EQ(r.valid_thru, "7");

    // The gallery keeps the capture's order; index 1 keeps its crop suffix inside the file name
    // exactly as written.
    ASSERT_EQ(item->main_pictures.size(), 5u);
    EXPECT_EQ(item->main_pictures[0],
              "//img.alicdn.com/imgextra/i1/1013510066/O1CN01PNCWJf1CMHEmiWY0k_!!1013510066.jpg");
    EXPECT_EQ(item->main_pictures[1],
              "//img.alicdn.com/imgextra/i2/1013510066/"
              "O1CN01YCFjsx1CMHEoa60mU~crop,0,185,1179,1179~_!!"
              "1013510066.jpg");

    ASSERT_EQ(item->sale_values.size(), 12u);  // 4 colours, 8 sizes
    // Colours come before sizes here: index 0 is the first colour, which has a picture, and index
    // 11 is the last size, whose image is an empty string.
    const ModernSaleValue& blue = item->sale_values[0];
    EXPECT_EQ(blue.pid, "1627207");
    EXPECT_EQ(blue.vid, "40976357771");
    EXPECT_EQ(blue.name, "蓝色/Reef Blue 美国发货");
    EXPECT_EQ(blue.image,
              "//gw.alicdn.com/bao/uploaded/i1/1013510066/"
              "O1CN01NdDbM31CMHEoa7Lvr_!!1013510066.jpg");
    const ModernSaleValue& size = item->sale_values[11];
    EXPECT_EQ(size.pid, "20549");
    EXPECT_EQ(size.vid, "7913434042");
    EXPECT_EQ(size.name, "12=欧码43=29cm");
    EXPECT_EQ(size.image, "");

    // The property list holds one name:value; pair per value, so a property with several values
    // repeats its name, as 尺码 and 适用人群 do.
    EXPECT_TRUE(item->property_list.starts_with("品牌:UGG;风格:欧美风;"));
    EXPECT_NE(item->property_list.find("尺码:5=欧码36=22cm;尺码:6=欧码37=23cm;"),
              std::string::npos);
    EXPECT_NE(item->property_list.find("适用人群:少女;适用人群:中年;"), std::string::npos);
    EXPECT_TRUE(item->description_address.starts_with(
        "//market.m.taobao.com/app/detail-project/desc/index.html?id=985061667610&"));
}

// A page may mention the data variable in a script before assigning it. Each form gets one such
// mention first, and the test then checks a value that only the real object holds.
TEST(modern_item, MentionsBeforeTheObjectArePassedOver) {
    const std::string page =
        "<script>var ctx = window.__ICE_APP_CONTEXT__ || {};</script>" + app_context_page();
    const std::optional<ModernItem> item = read_app_context_page(page);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->record.num_id, "985061667610");
    const std::string mobile =
        "<script>if (window._DATA_Detail) { init(); } var _DATA_Mdskip_ready = {};</script>" +
        modern_capture("h5-DATA_Detail-Mdskip-mall-2019-01-multiprop.js");
    const std::optional<ModernItem> phone = read_mobile_page_2019(mobile);
    ASSERT_TRUE(phone.has_value());
    EXPECT_EQ(phone->record.num, "180");
}

// The object at loaderData.home.data.res is what the page's assignment holds, so both readers must
// give the same skuProps and title.
TEST(modern_item, PageAndObjectReadAlike) {
    const JsonValue context = parsed_capture("pc-ice-context-ordinary-2025-11-skupics.json");
    const JsonValue* res = context.path({"loaderData", "home", "data", "res"});
    ASSERT_NE(res, nullptr);
    const std::optional<ModernItem> from_object = read_modern_res(*res);
    const std::optional<ModernItem> from_page = read_app_context_page(app_context_page());
    ASSERT_TRUE(from_object && from_page);
    EXPECT_EQ(from_object->record.skuProps, from_page->record.skuProps);
    EXPECT_EQ(from_object->record.title, from_page->record.title);
}

// Gallery addresses that differ only by a crop suffix must stay separate entries: the set of
// addresses has as many members as the list.
TEST(modern_item, CroppedPicturesStayApartAndNameSafely) {
    const JsonValue context = parsed_capture("pc-ice-context-ordinary-2025-11-skupics.json");
    const std::optional<ModernItem> item =
        read_modern_res(*context.path({"loaderData", "home", "data", "res"}));
    ASSERT_TRUE(item.has_value());
    const std::set<std::string> addresses(item->main_pictures.begin(), item->main_pictures.end());
    EXPECT_EQ(addresses.size(), item->main_pictures.size());
    // The files are named from the time, title and id, never from the address: one name per
    // picture, each of 32 hex digits, whatever the address holds.
    PictureNamer namer(item->record.title, item->record.num_id);
    std::set<std::string> names;
    for (std::size_t i = 0; i < item->main_pictures.size(); ++i) {
        // Every call passes the same time string, so distinct names can only come from state the
        // namer carries from one call to the next.
        const std::string name = namer.next("1763371944011");
        EXPECT_EQ(name.size(), 32u);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), item->main_pictures.size());
}

// The mall res carries the seller's own property with negative ids -1:-1 to -1:-8. These pairs
// must reach skuProps and sale_values unchanged.
TEST(modern_item, MallResWithSellerDefinedProperty) {
    const std::optional<ModernItem> item =
        read_modern_res(parsed_capture("pc-detail-res-mall-2025-11-negative-pids.json"));
    ASSERT_TRUE(item.has_value());
    const ItemRecord& r = item->record;
    EXPECT_EQ(r.title, "1h可退 【美国直邮】ugg 女士 时尚休闲鞋");
    EXPECT_EQ(r.num_id, "974271878334");
    EXPECT_TRUE(item->mall);
    EXPECT_TRUE(item->category_to_choose);
    EXPECT_EQ(r.cid, "");
    EXPECT_EQ(r.price, "1578");
    // Quantities are strings here: 11 + 20 + 28 and five sold out.
    EXPECT_EQ(r.num, "59");
    // The seller's own property 规格 (-1:-1 … -1:-8) stays in every key, so the eight SKUs
    // keep eight keys; the SKU listed last stands first.
    EXPECT_EQ(r.skuProps,
              "1578:0::-1:-8;1627207:1036564308;"
              "1578:0::-1:-7;1627207:1036564308;"
              "1578:0::-1:-6;1627207:1036564308;"
              "1578:0::-1:-5;1627207:1036564308;"
              "1578:0::-1:-4;1627207:1036564308;"
              "1578:28::-1:-3;1627207:1036564308;"
              "1578:20::-1:-2;1627207:1036564308;"
              "1578:11::-1:-1;1627207:1036564308;");
    // Nine values: the eight seller-defined sizes at indexes 0 to 7 (vid -1 to -8), then the one
    // colour at index 8.
    ASSERT_EQ(item->sale_values.size(), 9u);
    EXPECT_EQ(item->sale_values[0].pid, "-1");
    EXPECT_EQ(item->sale_values[0].vid, "-1");
    EXPECT_EQ(item->sale_values[0].name, "36码 脚长220MM");
    EXPECT_EQ(item->sale_values[7].vid, "-8");
    EXPECT_EQ(item->sale_values[8].name, "Dark Peony");
    EXPECT_EQ(item->sale_values[8].image,
              "//gw.alicdn.com/bao/uploaded/i2/2201230376636/"
              "O1CN01YEjmEg1ytLNg6a7od_!!2201230376636.jpg");
    EXPECT_EQ(r.location_state, "美国");
}

// With an empty SKU list, skuProps stays empty, and the stock and price come from the item as a
// whole: 1 in stock at 6810.
TEST(modern_item, ResWithoutSkus) {
    const std::optional<ModernItem> item =
        read_modern_res(parsed_capture("pc-detail-res-ordinary-2025-12-nosku.json"));
    ASSERT_TRUE(item.has_value());
    const ItemRecord& r = item->record;
    EXPECT_EQ(r.title, "奢店 2025 新款 LV/路易威登 VICTORINE 幻彩短款两折钱包 M25649");
    EXPECT_EQ(r.skuProps, "");
    EXPECT_EQ(r.num, "1");
    EXPECT_EQ(r.price, "6810");
    EXPECT_EQ(r.location_state, "香港");
    EXPECT_EQ(r.location_city, "九龙");
    EXPECT_FALSE(item->mall);
    EXPECT_TRUE(item->sale_values.empty());
    EXPECT_EQ(item->main_pictures.size(), 5u);
    EXPECT_TRUE(item->property_list.starts_with("品牌:Louis Vuitton/路易威登;"));
}

// The answer carries both live apiStack data and mockData. The live values must win, so 138 and
// 9714 pass, and 238 or 100 would mean the mock was read. Its single SKU entry holds the whole
// stock.
TEST(modern_item, GetdetailAnswerReadsLiveDataNeverTheMock) {
    const std::optional<ModernItem> item =
        read_getdetail_answer(modern_capture("h5-getdetail-v6-mall-2019-09-singlesku.txt"));
    ASSERT_TRUE(item.has_value());
    const ItemRecord& r = item->record;
    EXPECT_EQ(r.title, "汉萱本草面膜旗舰店正品酵母卵壳面纱霜睡眠面膜");
    EXPECT_EQ(r.num_id, "586774343772");
    EXPECT_EQ(r.cid, "121474010");
    EXPECT_FALSE(item->category_to_choose);
    EXPECT_TRUE(item->mall);
    // apiStack: 138 and 9714; mockData: 238 and 100.
    EXPECT_EQ(r.price, "138");
    EXPECT_EQ(r.num, "9714");
    EXPECT_EQ(r.skuProps, "138:9714::122216906:75367020;");
    EXPECT_EQ(r.location_state, "广东");
    EXPECT_EQ(r.location_city, "广州");
    ASSERT_EQ(item->main_pictures.size(), 4u);
    EXPECT_EQ(item->main_pictures[0],
              "//img.alicdn.com/imgextra/i1/489668278/O1CN01ttZjb82B1NBSZcWOY_!!489668278.jpg");
    ASSERT_EQ(item->sale_values.size(), 1u);
    EXPECT_EQ(item->sale_values[0].name, "30g");
    EXPECT_TRUE(item->property_list.starts_with("品牌:Hanxuan Herbal/汉萱本草;"));
    EXPECT_NE(item->property_list.find("化妆品净含量:30g;"), std::string::npos);
    // Unlike the picture addresses, this description address keeps its http: scheme.
    EXPECT_TRUE(item->description_address.starts_with("http://h5.m.taobao.com/app/detail/"));
}

// has_mobile_objects is checked first, so a failure there points at detecting the 2019 mobile form
// rather than at reading it.
TEST(modern_item, MobilePageWithFourProperties) {
    const std::string page = modern_capture("h5-DATA_Detail-Mdskip-mall-2019-01-multiprop.js");
    ASSERT_TRUE(has_mobile_objects(page));
    const std::optional<ModernItem> item = read_mobile_page_2019(page);
    ASSERT_TRUE(item.has_value());
    const ItemRecord& r = item->record;
    EXPECT_EQ(r.num_id, "577342018417");
    EXPECT_EQ(r.cid, "1512");
    EXPECT_TRUE(item->mall);
    // "1299-1499" with priceMoney 129900: the lower end.
    EXPECT_EQ(r.price, "1299");
    // _DATA_Mdskip: 100 + 37 + 33 + 10; the mock says 400 and 100 each.
    EXPECT_EQ(r.num, "180");
    // All four SKUs share the 10004 and 5919063 pairs and differ only in their 1627207 and
    // 12304035 values. tail holds the shared middle, so each line shows only what differs.
    const std::string tail = ";5919063:6536025;12304035:";
    EXPECT_EQ(r.skuProps, "1499:10::10004:1162302684;1627207:707100887" + tail + "310023035;" +
                              "1499:33::10004:1162302684;1627207:7855906" + tail + "310023035;" +
                              "1499:37::10004:1162302684;1627207:386658051" + tail + "310023035;" +
                              "1299:100::10004:1162302684;1627207:386658051" + tail +
                              "1687525009;");
    EXPECT_EQ(r.location_state, "广东");
    EXPECT_EQ(r.location_city, "深圳");
    // Seven values across the properties: index 0 has an empty image, while the 深空灰 colour at
    // index 1 has one.
    ASSERT_EQ(item->sale_values.size(), 7u);
    EXPECT_EQ(item->sale_values[1].name, "深空灰");
    EXPECT_EQ(item->sale_values[1].image,
              "//img.alicdn.com/imgextra/i2/TB1AMUaf3HqK1RjSZFPaEswapXa_051838.jpg");
    EXPECT_EQ(item->sale_values[0].image, "");
    EXPECT_NE(item->property_list.find(";型号:小米8 青春版;"), std::string::npos);
    EXPECT_EQ(item->main_pictures.size(), 5u);
}

// 131764 is the live stock summed over the twelve SKU entries that count_of finds.
TEST(modern_item, MobilePageWithColourPictures) {
    const std::optional<ModernItem> item =
        read_mobile_page_2019(modern_capture("h5-DATA_Detail-Mdskip-mall-2019-02-skupics.js"));
    ASSERT_TRUE(item.has_value());
    const ItemRecord& r = item->record;
    EXPECT_EQ(r.title, "法国小众红色连衣裙女秋冬维多利亚复古大红色针织毛衣裙小红裙子");
    EXPECT_EQ(r.cid, "50010850");
    EXPECT_EQ(r.price, "146");  // the mock's list price is 258.00
    EXPECT_EQ(count_of(r.skuProps, "::"), 12u);
    EXPECT_EQ(r.num, "131764");
    EXPECT_TRUE(r.skuProps.starts_with("146:706::20509:28316;1627207:2794675581;"));
    EXPECT_TRUE(r.skuProps.ends_with("146:4729::20509:28314;1627207:383940027;"));
    EXPECT_EQ(r.location_state, "广东");
    EXPECT_EQ(r.location_city, "东莞");
    ASSERT_EQ(item->sale_values.size(), 7u);  // S M L and four colours
    EXPECT_EQ(item->sale_values[3].name, "红色（如图）");
    EXPECT_EQ(item->sale_values[3].image,
              "//img.alicdn.com/imgextra/i2/1648683338/O1CN01SbpmGK1aWqYLwevQb_!!1648683338.jpg");
    EXPECT_TRUE(item->description_address.starts_with("//desc.alicdn.com/"));
}

TEST(modern_item, WithoutLiveDataThereIsNoStock) {
    // Only _DATA_Detail: its mock's 1200 and 100s must not become the stock; it stays unknown.
    const std::string page = modern_capture("h5-DATA_Detail-Mdskip-mall-2019-02-skupics.js");
    // Cutting at the first "var _DATA_Mdskip" leaves only the _DATA_Detail script, so the live
    // source is gone while the mock stays.
    const std::string detail_only = page.substr(0, page.find("var _DATA_Mdskip"));
    const std::optional<ModernItem> item = read_mobile_page_2019(detail_only);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->record.num, "");
    // Each entry keeps its property path, but its price and stock are empty: an empty price, its
    // colon, an empty stock, then the "::" separator give the leading ":::".
    EXPECT_TRUE(item->record.skuProps.starts_with(":::20509:28316;1627207:2794675581;"));
    EXPECT_EQ(item->record.price, "");
}

// Both readers must read every case as nothing: empty text, a page with neither object, an app
// context without res or with an empty res, a _DATA_Detail whose title is empty, and one whose
// JSON is cut off. Running both readers on each case also shows that neither takes the other's
// form.
TEST(modern_item, PagesWithoutTodaysDataReadAsNothing) {
    const char* const cases[] = {
        "",
        "<html><title>x-淘宝网</title></html>",
        "window.__ICE_APP_CONTEXT__ = {\"loaderData\":{}};",
        "window.__ICE_APP_CONTEXT__ = {\"loaderData\":{\"home\":{\"data\":{\"res\":{}}}}};",
        "var _DATA_Detail = {\"item\":{\"title\":\"\"}};",
        "var _DATA_Detail = {broken",
    };
    for (const char* page : cases) {
        SCOPED_TRACE(page);
        EXPECT_FALSE(read_app_context_page(page).has_value());
        EXPECT_FALSE(read_mobile_page_2019(page).has_value());
    }
}

// Titles take the row's form: surrounding spaces are trimmed, each double quote is doubled, and
// &lt; and &gt; become < and >, while &amp; stays as written. A res holding only item.title is
// enough to give an item.
TEST(modern_item, TitlesInTheRowsForm) {
    const std::optional<JsonValue> res =
        text::json_parse(R"({"item":{"title":"  A \"B\" &amp; C&lt;D&gt; "}})");
    ASSERT_TRUE(res.has_value());
    const std::optional<ModernItem> item = read_modern_res(*res);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->record.title, "A \"\"B\"\" &amp; C<D>");
}

}  // namespace
}  // namespace tovrel::generation
