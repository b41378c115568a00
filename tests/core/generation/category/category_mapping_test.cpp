/*
 * Checks how map_category_properties and ResolveCategoryProperties fill cateProps, propAlias,
 * inputPids and inputValues. They work from a "name:value;" property list, the sale values listed
 * on an item page, and a category text. Helpers write category JSON with keys in alphabetical
 * order and page <li> items whose data-value is "pid:vid". map() runs the mapping on an
 * ItemContext with default options and a pid drawer that always returns 99912345, so custom pids
 * in expectations are fixed. Later tests cover the option switches, the range of drawn pids, and
 * the whole step against the simulator's services and log.
 */
#include "core/generation/category/category_mapping.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/category/property_resolution.h"
#include "support/fake_ui.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

// One listed value of a property: the name goes verbatim into name_alias and the vid unquoted into
// the JSON.
struct Value {
    std::string name;  // as the category writes it (a slash as "\/")
    std::string vid;
};

// One property of a category text in the marketplace's form: keys in alphabetical order.
std::string property(const std::string& name, const std::string& pid,
                     const std::vector<Value>& values, const std::string& parent = "0:0",
                     const char* colour_input = nullptr) {
    // A non-null colour_input marks the property as a colour property and its text becomes
    // is_input_prop. Null leaves both false.
    const std::string colour = colour_input != nullptr ? "true" : "false";
    const std::string input = colour_input != nullptr ? colour_input : "false";
    // The parent is split at its first colon. For example, "20000:20578" gives parent_pid 20000
    // and parent_vid 20578, which ties a model to one brand value. The default "0:0" is top level.
    std::string j = "{\"is_color_prop\":" + colour +
                    ",\"is_enum_prop\":true,\"is_input_prop\":" + input + ",\"name\":\"" + name +
                    "\",\"parent_pid\":" + parent.substr(0, parent.find(':')) +
                    ",\"parent_vid\":" + parent.substr(parent.find(':') + 1) + ",\"pid\":" + pid +
                    ",\"prop_values\":[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        // sort_order counts from 1 in list order, and every value repeats the property's pid and
        // name.
        j += (i > 0 ? "," : "") + std::string("{\"name_alias\":\"") + values[i].name +
             "\",\"pid\":" + pid + ",\"prop_name\":\"" + name +
             "\",\"sort_order\":" + std::to_string(i + 1) +
             ",\"status\":\"normal\",\"vid\":" + values[i].vid + "}";
    }
    return j + "],\"sort_order\":1,\"status\":\"normal\"}";
}

// A category with a colour property open (or closed) to custom values.
std::string category(const char* colour_input = "false") {
    // The two 型号 properties hang under different brand values and 书名 appears twice, so the cases
    // can test choosing among same-named properties. The argument only decides whether the 颜色分类
    // colour property takes custom values.
    return "{\"item_props\":[" +
           property("品牌", "20000", {{"天使", "3228321"}, {"Nike\\/耐克", "20578"}}) + "," +
           property("型号", "1630001", {{"Kobe 3", "41234001"}}, "20000:20578") + "," +
           property("型号", "1630002", {{"Crazy", "41234101"}}, "20000:20579") + "," +
           property("适用季节", "122216562", {{"春季", "20296"}, {"夏季", "20297"}}) + "," +
           property("材质", "20021", {{"棉", "105"}}) + "," +
           property("净含量", "1630111", {{"500", "777"}}) + "," +
           property("书名", "1630200", {{"红楼梦", "9001"}}) + "," +
           property("书名", "1630201", {{"水浒", "9002"}}) + "," +
           property("颜色分类", "1627207",
                    {{"白色", "28320"}, {"红色", "28326"}, {"黑色", "28341"}}, "0:0",
                    colour_input) +
           "," + property("尺码", "20509", {{"S", "28314"}, {"M", "28315"}}) + "]}";
}

// The shown name appears both in title and in the span, while ordinary_li below has it only in the
// span.
std::string mall_li(const std::string& key, const std::string& shown) {
    return "<li data-value=\"" + key + "\" title=\"" + shown +
           "\" class=\"tb-txt\"><a href=\"#\" role=\"button\"><span>" + shown +
           "</span></a></li>\r\n";
}

std::string ordinary_li(const std::string& key, const std::string& shown) {
    return "<li data-value=\"" + key + "\"><a href=\"#\"><span>" + shown + "</span></a></li>\r\n";
}

// A mall page showing a standard colour, a colour of the seller's own and a size.
const std::string kMallPage = "<ul>" + mall_li("1627207:28320", "白色") +
                              mall_li("1627207:3232483", "军绿色") + mall_li("20509:28314", "S") +
                              "</ul>";

// The four record fields every mapping case compares.
struct Mapped {
    std::string cateProps, propAlias, inputPids, inputValues;
};

// An empty page means no sale values are shown, so only the property list feeds the record.
Mapped map(const std::string& properties, const std::string& page = "", bool mall = true,
           const std::string& data = category()) {
    ItemContext work{
        .page = page, .mall = mall, .property_list = properties, .category_data = data};
    // The drawer lambda returns a fixed pid, so every unknown property maps to 99912345.
    map_category_properties(work, OptionsSnapshot{}, [] { return std::string("99912345"); });
    const ItemRecord& record = work.result.record;
    return {record.cateProps, record.propAlias, record.inputPids, record.inputValues};
}

TEST(CategoryMapping, PropertyPaths) {
    struct Case {
        const char* name;
        std::string properties;
        Mapped expected;
    };
    // Custom input is prepended while cateProps keeps list order. For example, 适用季节:四季 then 风格:a.b
    // (c) gives cateProps "122216562:573570674;99912345:573570674;" but inputPids
    // "99912345,122216562,". Colour and size entries leave no trace at all.
    const Case cases[] = {
        {"a listed value", "适用季节:春季;", {"122216562:20296;", "", "", ""}},
        {"a brand with a slash, and its model under that brand",
         "品牌:Nike/耐克;型号:Kobe 3;",
         {"20000:20578;1630001:41234001;", "", "", ""}},
        {"an unlisted model joins the brand",
         "品牌:天使;型号:X100;",
         {"20000:3228321;", "", "20000,", "天使;型号;X100,"}},
        {"a series after the model goes in front of it",
         "品牌:天使;型号:X100;系列:S1;",
         {"20000:3228321;", "", "20000,", "天使;系列;S1;型号;X100,"}},
        {"a model without a brand", "型号:X100;", {"", "", "20000,", ";型号;X100,"}},
        {"an unlisted value of a known property",
         "适用季节:四季;",
         {"122216562:573570674;", "", "122216562,", "四季,"}},
        {"an unknown property takes a drawn pid",
         "风格:通勤;",
         {"99912345:573570674;", "", "99912345,", "通勤,"}},
        {"each new input goes in front",
         "适用季节:四季;风格:a.b (c);",
         {"122216562:573570674;99912345:573570674;", "", "99912345,122216562,", "a.b (c),四季,"}},
        {"colour and size entries vanish",
         "颜色分类:红色;尺码:XL;颜色:蓝;适用季节:夏季;",
         {"122216562:20297;", "", "", ""}},
        {"a weight in grams is looked up as the net content",
         "重量(g):500;",
         {"1630111:777;", "", "", ""}},
        {"a book title under several properties takes the first",
         "书名:红楼梦;",
         {"1630200:9001;", "", "", ""}},
        {"an entry that ends like another stays whole",
         "里料材质:棉;材质:棉;",
         {"99912345:573570674;20021:105;", "", "99912345,", "棉,"}},
        {"an entry without a value is left out",
         "适用季节:;材质;适用季节:春季;",
         {"122216562:20296;", "", "", ""}},
        {"a value with a colon keeps it",
         "风格:a:b:c;",
         {"99912345:573570674;", "", "99912345,", "a:b,"}},
        {"a value that breaks the patterns is custom input",
         "风格:\\p{Zz;",
         {"99912345:573570674;", "", "99912345,", "\\p{Zz,"}},
        {"a value shown on the page takes the page's key and name",
         "主色:军绿色;",
         {"1627207:28320;1627207:3232483;20509:28314;1627207:3232483;",
          "1627207:3232483:军绿色;1627207:3232483:军绿色;", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only cases whose name mentions the page get kMallPage. Its three shown values then lead
        // cateProps, ahead of the mapped entry in the last case.
        const bool page = std::string(c.name).find("page") != std::string::npos;
        const Mapped m = map(c.properties, page ? kMallPage : "");
        EXPECT_EQ(m.cateProps, c.expected.cateProps);
        EXPECT_EQ(m.propAlias, c.expected.propAlias);
        EXPECT_EQ(m.inputPids, c.expected.inputPids);
        EXPECT_EQ(m.inputValues, c.expected.inputValues);
    }
}

TEST(CategoryMapping, SaleValuesOnThePage) {
    struct Case {
        const char* name;
        std::string page;
        bool mall;
        std::string data;
        Mapped expected;
    };
    // The custom name carries HTML entities, which the expectation decodes. &quot; becomes two
    // single quotes, giving "A''B<C>".
    const std::string ordinary = ordinary_li("1627207:28326", "红色") +
                                 ordinary_li("1627207:3232483", "A&quot;B&lt;C&gt;") +
                                 ordinary_li("20509:28315", "M");
    const Case cases[] = {
        {"mall page",
         kMallPage,
         true,
         category(),
         {"1627207:28320;1627207:3232483;20509:28314;", "1627207:3232483:军绿色;", "", ""}},
        {"ordinary page, entities in a custom name",
         ordinary,
         false,
         category(),
         {"1627207:28326;1627207:3232483;20509:28315;", "1627207:3232483:A''B<C>;", "", ""}},
        {"no category data: every shown value is an alias",
         kMallPage,
         true,
         "",
         {"1627207:28320;1627207:3232483;20509:28314;",
          "1627207:28320:白色;1627207:3232483:军绿色;20509:28314:S;", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty property list leaves only the page's sale values in the record.
        const Mapped m = map("", c.page, c.mall, c.data);
        EXPECT_EQ(m.cateProps, c.expected.cateProps);
        EXPECT_EQ(m.propAlias, c.expected.propAlias);
    }
    // Without category data a property falls through to custom input.
    const Mapped bare = map("品牌:天使;", "", true, "");
    EXPECT_EQ(bare.cateProps, "99912345:573570674;");
    EXPECT_EQ(bare.inputValues, "天使,");
}

TEST(CategoryMapping, DrawnPidsStayInTheirRange) {
    // Two thousand draws must all fall within [kCustomPidFirst, kCustomPidLast].
    for (int i = 0; i < 2000; ++i) {
        const int pid = std::stoi(random_custom_pid());
        ASSERT_GE(pid, kCustomPidFirst);
        ASSERT_LE(pid, kCustomPidLast);
    }
    ItemContext work{.property_list = "风格:通勤;"};
    // No drawer is passed here, so the real draw is used. stoi stops at the trailing comma of
    // inputPids, so it reads the one pid.
    map_category_properties(work, OptionsSnapshot{});
    const ItemRecord& record = work.result.record;
    const int drawn = std::stoi(record.inputPids);
    EXPECT_GE(drawn, kCustomPidFirst);
    EXPECT_LE(drawn, kCustomPidLast);
    EXPECT_EQ(record.cateProps, std::to_string(drawn) + ":573570674;");
}

TEST(CategoryMapping, OptionsAreReadWhenUsed) {
    // Twenty and sixteen bytes straddle the 16-byte limit named in the first case.
    const std::string twenty(20, 'a');
    const std::string sixteen(16, 'b');
    const std::string page = mall_li("1627207:1", twenty) + mall_li("1627207:2", sixteen) +
                             mall_li("1627207:3", "红色ＡＢabcdefghi");
    struct Case {
        const char* name;
        // A pointer to a bool member lets each case switch on exactly one option, or none when
        // null.
        bool OptionControls::*option;
        std::string alias, sku;
    };
    // With cutting on, twenty 'a's become eight, the sixteen 'b's stay whole, and 红色ＡＢabcdefghi
    // becomes 红色ABabcd, with the full-width letters turned to ASCII.
    const Case cases[] = {
        {"cutting long aliases cuts them over 16 bytes", &OptionControls::cut_long_alias,
         "1627207:1:aaaaaaaa;1627207:2:" + sixteen + ";1627207:3:红色ABabcd;", "1:2::1627207:1;"},
        {"dropping sale properties drops the SKUs", &OptionControls::drop_sale_properties,
         "1627207:1:" + twenty + ";1627207:2:" + sixteen + ";1627207:3:红色ＡＢabcdefghi;", ""},
        {"dropping aliases empties them", &OptionControls::drop_property_aliases, "",
         "1:2::1627207:1;"},
        {"no option", nullptr,
         "1627207:1:" + twenty + ";1627207:2:" + sixteen + ";1627207:3:红色ＡＢabcdefghi;",
         "1:2::1627207:1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsSnapshot options;
        if (c.option != nullptr) {
            options.update([&](OptionControls& o) { o.*c.option = true; });
        }
        ItemContext work{.page = page, .mall = true, .category_data = category()};
        ItemRecord& record = work.result.record;
        // skuProps is preset so the drop_sale_properties case can show it emptied, while the other
        // cases keep it unchanged.
        record.skuProps = "1:2::1627207:1;";
        map_category_properties(work, options);
        EXPECT_EQ(record.propAlias, c.alias);
        EXPECT_EQ(record.skuProps, c.sku);
        // cateProps is the same under every option, since the options only touch aliases and SKUs.
        EXPECT_EQ(record.cateProps, "1627207:1;1627207:2;1627207:3;");
    }
}

// The whole step on a worker: the category from the simulator's services, the log line.
TEST(CategoryMapping, ResolveLoadsTheCategoryAndLogs) {
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    const std::string data = category();
    sim.server.on_get(
        "/apitools/ajax_props.do", [data](const marketsim::Request& req, marketsim::Response& res) {
            // Only cid 1 gets the category text. Any other cid gets an empty answer.
            res.set_text(req.param("cid") == std::optional<std::string>("1") ? data : "");
        });
    RunControl control;
    const OptionsSnapshot options;
    const ItemJob job{.num_id = "520000000001",
                      .worker = 2,
                      .row = 3,
                      .total = 7,
                      .control = control,
                      .web = sim.context(),
                      .log = ActivityLog(sim.ui),
                      .options = options};
    ItemContext work{.page = kMallPage, .mall = true, .property_list = "适用季节:春季;"};
    // The record's cid is what the step sends as the cid parameter, so it must be "1" to get data.
    work.result.record.cid = "1";
    ResolveCategoryProperties(job, work);
    EXPECT_EQ(work.category_data, data);
    EXPECT_EQ(work.result.record.cateProps,
              "1627207:28320;1627207:3232483;20509:28314;122216562:20296;");
    // ends_with is used because the logged line may carry text before the message.
    ASSERT_EQ(sim.ui.log().size(), 1u);
    EXPECT_TRUE(sim.ui.log()[0].ends_with("线程：2  获取成功 第：3/7 个宝贝   基本信息！"));
    EXPECT_EQ(category_done_log_line(2, 3, 7), "线程：2  获取成功 第：3/7 个宝贝   基本信息！");
}

}  // namespace
}  // namespace tovrel::generation
