/*
 * Tests AcquireItemDetails against the simulator's item routes. For each item the step fetches a
 * page through a source the credential selects. It fills the record with title, category,
 * location, price, stock and SKU and food strings, and the context with the mall flag, page,
 * property list and time-out. job_for builds a job on any simulator, and details copies a record
 * in before the step and back after it, so leftover values can be checked. The cases cover the
 * expected fields per item, the stock request, each source, a missing credential, a time-out,
 * later page forms, a halted run and real pages in GBK. They also check that no credential secret
 * reaches the log.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/item/item_details.h"
#include "core/generation/item/item_failure.h"
#include "core/text/codepage.h"
#include "core/web/request_presets.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"
#include "marketsim/item_routes.h"
#include "marketsim/pool_cipher.h"
#include "support/temp_home.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

// The item detail step against the simulator's item services.
class ItemDetailsSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.started());
        marketsim::add_item_routes(sim.server);
    }

    // Picks the first test credential whose key ends with the given digits, or an empty credential
    // when none does. The ending chooses the source: the tests show "17" answering with open
    // platform XML.
    web::Credential credential(std::string_view ending) {
        for (const auto& c : marketsim::test_credentials()) {
            if (c.app_key.ends_with(ending))
                return {std::string(c.app_key), std::string(c.app_secret)};
        }
        return {};
    }

    // The job keeps a pointer to c, so c must outlive the call; every caller passes a credential
    // that lives past it.
    ItemContext acquire(const std::string& id, const web::Credential& c, ItemRecord& record,
                        int row = 1) {
        return details(job_for(sim, id, &c, 2, row, 5), record);
    }

    // Takes the simulator as an argument, so the later-pages test can run the same step on a
    // second server.
    ItemJob job_for(test::WebSim& web, const std::string& id, const web::Credential* c, int worker,
                    int row, int total) {
        return ItemJob{.num_id = id,
                       .worker = worker,
                       .row = row,
                       .total = total,
                       .credential = c,
                       .control = control,
                       .web = web.context(),
                       .log = ActivityLog(web.ui),
                       .options = options};
    }

    // The detail step over a work that starts with the record given; the record it leaves is
    // copied back for the checks.
    static ItemContext details(const ItemJob& job, ItemRecord& record) {
        // Seeding the work with the given record is what lets a test put stale values in and see
        // them replaced.
        ItemContext work;
        work.result.record = record;
        AcquireItemDetails(job, work);
        record = work.result.record;
        return work;
    }

    // Every log line is checked against every test secret, not only the one in use.
    void expect_no_secret_logged() {
        for (const auto& line : sim.ui.log()) {
            for (const auto& c : marketsim::test_credentials())
                EXPECT_EQ(line.find(c.app_secret), std::string::npos) << line;
        }
    }

    test::WebSim sim;
    RunControl control;
    const OptionsSnapshot options;
};

// One row per simulated item. The title's doubled quotes show that record text is quote-doubled,
// while property_list keeps single quotes. The last row has no title, yet still gets its other
// fields.
struct Expected {
    const char* id;
    bool mall;
    std::string title, cid, state, city, price, num, sku_props, foodparame, property_list;
};

// clang-format off
const Expected kExpected[] = {
    {"520000000001", false, "2015夏新品 名媛印花修身连衣裙 \"\"气质\"\"款", "50010850", "浙江", "杭州",
     "234.00", "120",
     "238.00:0::20509:28316;1627207:28341;236.00:11::20509:28315;1627207:28320;"
     "234.00:9::20509:28314;1627207:28320;",
     "",
     "品牌:天使彩虹城;尺码:S;尺码:M;尺码:L;颜色分类:红色;颜色分类:深蓝色;适用季节:夏季//春季;"
     "风格:通勤 \"简约\";"},
    {"520000000002", false, "手工曲奇饼干 黄油味 500g 零食", "50008055", "黑龙江", "哈尔滨",
     "29.90", "800", "31.90:500::122216343:917;29.90:300::122216343:3376466;",
     "contact:0451-84600000;design_code:GB/T 20980;factory:哈尔滨老街食品有限公司;"
     "factory_site:哈尔滨市道里区，;food_additive:无;mix:小麦粉、黄油、白砂糖、鸡蛋;period:180;"
     "plan_storage:阴凉干燥处;prd_license_no:QS2301 0801 0001;product_date_end:2015-03-31;"
     "product_date_start:2015-01-05;stock_date_end:2015-04-08;stock_date_start:2015-04-01;"
     "supplier:哈尔滨老街食品有限公司;",
     "厂址:中央大街8号;包装方式:包装;"},
    {"530000000001", true, "三只松鼠 每日坚果 750g/30袋 混合果仁礼盒", "50010550", "内蒙古",
     "呼和浩特", "129.00", "332", "139.00:0::1627207:28326;20509:28314;129.00:20::1627207:28320;",
     "contact:;design_code:;factory:三只松鼠股份有限公司;factory_site:;food_additive:;mix:;"
     "period:365;plan_storage:;prd_license_no:QS3401 1801 0888;product_date_end:2016-02-29;"
     "product_date_start:2016-02-28;stock_date_end:2016-03-08;stock_date_start:2016-03-01;"
     "supplier:三只松鼠股份有限公司;",
     "品牌:三只松鼠;水果种类:苹果;"},
    {"530000000002", true, "Nike Kobe Mentality 3 科比曼巴精神3代 男子·低帮篮球鞋", "50012031",
     "上海", "上海", "699.00", "27", "", "", "品牌:Nike/耐克;鞋码:40,;鞋码:41;"},
    {"520000000009", false, "", "50010850", "广东", "广州", "59.00", "3", "", "", ""},
};
// clang-format on

void expect_fields(const Expected& e, const ItemRecord& r, const ItemContext& item) {
    // valid_thru "7", freight_payer "0" and upload_fail_msg "200" are expected on every record,
    // whatever the item.
    EXPECT_EQ(item.mall, e.mall);
    EXPECT_EQ(r.title, e.title);
    EXPECT_EQ(r.cid, e.cid);
    EXPECT_EQ(r.location_state, e.state);
    EXPECT_EQ(r.location_city, e.city);
    EXPECT_EQ(r.price, e.price);
    EXPECT_EQ(r.num, e.num);
    EXPECT_EQ(r.skuProps, e.sku_props);
    EXPECT_EQ(r.foodparame, e.foodparame);
    EXPECT_EQ(item.property_list, e.property_list);
    EXPECT_EQ(r.num_id, e.id);
    EXPECT_EQ(r.valid_thru, "7");
    EXPECT_EQ(r.freight_payer, "0");
    EXPECT_EQ(r.upload_fail_msg, "200");
}

// The leftover skuProps and list_time prove the step overwrites them, even with empty text for
// items without SKUs. Rows run 1 to 5, so the third item logs "3/5". The log holds one line per
// item, and each page equals the simulator's page built with its HTTPS port.
TEST_F(ItemDetailsSimTest, OrdinaryAndMallItemsFromTheItemDataService) {
    const web::Credential c = credential("99");
    int row = 0;
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.id);
        ItemRecord record;
        record.skuProps = "left over;";
        record.list_time = "left over";
        const ItemContext item = acquire(e.id, c, record, ++row);
        expect_fields(e, record, item);
        EXPECT_EQ(record.list_time, "");
        const auto* sim_item = marketsim::find_sim_item(e.id);
        ASSERT_NE(sim_item, nullptr);
        EXPECT_EQ(item.page, marketsim::item_page_utf8(*sim_item, sim.server.https_port()));
    }
    EXPECT_TRUE(sim.ui.logged("线程：2  开始获取 第：3/5 个宝贝   基本信息！"));
    EXPECT_EQ(sim.ui.log().size(), std::size(kExpected));
    expect_no_secret_logged();
}

// Each ordinary item asks the stock service exactly once over HTTPS. It uses the address its page
// names, or the default path when the page names none, and always sends the same fixed header
// values.
TEST_F(ItemDetailsSimTest, TheStockServiceIsAskedOverHttpsWithItsFiveHeaderLines) {
    struct Case {
        const char* id;
        std::string path;
    };
    const Case cases[] = {
        {"520000000001", std::string(marketsim::kSibServicePath)},  // the page's own address
        {"520000000002", std::string(marketsim::kSibDefaultPath)},  // none in the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        sim.server.clear_requests();
        ItemRecord record;
        acquire(c.id, credential("99"), record);
        std::vector<marketsim::Request> sib;
        for (const auto& r : sim.server.requests()) {
            if (r.scheme == marketsim::Scheme::Https)
                sib.push_back(r);
        }
        ASSERT_EQ(sib.size(), 1u);
        EXPECT_EQ(sib[0].path, c.path);
        EXPECT_EQ(sib[0].header("Accept").value_or(""),
                  "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
        EXPECT_EQ(sib[0].header("Referer").value_or(""),
                  "https://" + sim.endpoints.MarketItemHost + "/item.htm?id=" + c.id);
        EXPECT_EQ(sib[0].header("User-Agent").value_or(""), "Mozilla/4.0");
        EXPECT_EQ(sib[0].header("Host").value_or(""), sim.endpoints.SkuSkipHost);
        EXPECT_EQ(sib[0].header("Pragma").value_or(""), "no-cache");
        EXPECT_EQ(sib[0].header("Accept-Language").value_or(""), "zh-cn");
    }
    // Mall items need no stock service.
    sim.server.clear_requests();
    // After a mall item, every request was plain HTTP, so no stock request was made.
    ItemRecord record;
    acquire("530000000001", credential("99"), record);
    for (const auto& r : sim.server.requests())
        EXPECT_EQ(r.scheme, marketsim::Scheme::Http) << r.path;
}

// The source behind "88" must give the same fields as "99".
TEST_F(ItemDetailsSimTest, EachSourceGivesTheSamePageExceptTheOpenPlatform) {
    const Expected& mall = kExpected[2];
    ItemRecord record;
    const ItemContext item = acquire(mall.id, credential("88"), record);
    expect_fields(mall, record, item);

    // The open platform's XML holds no page marker: no title, so no row later.
    ItemRecord xml_record;
    // The "17" source returns open platform XML with no title, though num_id is still set.
    const ItemContext xml = acquire(mall.id, credential("17"), xml_record);
    EXPECT_NE(xml.page.find("<item_get_response>"), std::string::npos);
    EXPECT_EQ(xml_record.title, "");
    EXPECT_EQ(xml_record.num_id, mall.id);
    expect_no_secret_logged();
}

TEST_F(ItemDetailsSimTest, AnUnknownItemOrAMissingCredentialLeavesTheFieldsEmpty) {
    // The loop runs once, with a null credential: no page is fetched, but the fixed valid_thru is
    // still written.
    for (const web::Credential* c : {static_cast<const web::Credential*>(nullptr)}) {
        ItemRecord record;
        const ItemJob job = job_for(sim, "530000000001", c, 1, 1, 1);
        const ItemContext item = details(job, record);
        EXPECT_EQ(item.page, "");
        EXPECT_EQ(record.title, "");
        EXPECT_EQ(record.valid_thru, "7");
    }
    ItemRecord record;
    // An id the simulator doesn't know leaves title, SKU string and property list empty.
    const ItemContext item = acquire("999", credential("99"), record);
    EXPECT_EQ(record.title, "");
    EXPECT_EQ(record.skuProps, "");
    EXPECT_EQ(item.property_list, "");
}

// The timed routine answers a time-out with its notice: that is no page, and the item fails
// as timed out, not as a page of another kind.
TEST_F(ItemDetailsSimTest, ATimedOutItemSourceGivesNoPageAndFailsAsTimedOut) {
    // Replaces the item route for exact HTTP GETs with the time-out notice the request routine
    // produces.
    sim.server.on_get(
        std::string(marketsim::kItemBasePathOnly),
        [](const marketsim::Request&, marketsim::Response& res) {
            res.set_text(std::string(web::TimeoutNotice));
        },
        marketsim::PathMatch::Exact, marketsim::Schemes::Http);
    ItemRecord record;
    // The "88" source reads the replaced route, so its notice becomes timed_out with an empty
    // page, and item_failure_of names TimedOut. The "99" source goes through another route, still
    // answers, and names no failure.
    const ItemContext item = acquire("530000000001", credential("88"), record);
    EXPECT_TRUE(item.timed_out);
    EXPECT_EQ(item.page, "");
    EXPECT_EQ(record.title, "");
    EXPECT_EQ(item_failure_of(item, true), ItemFailure::TimedOut);
    EXPECT_EQ(item_failure_text(ItemFailure::TimedOut), "超时");

    ItemRecord answered;
    const ItemContext page = acquire("530000000001", credential("99"), answered);
    EXPECT_FALSE(page.timed_out);
    EXPECT_EQ(item_failure_of(page, true), ItemFailure::None);
}

// Pages and stock answers of the later form give every field the classic ones give.
TEST_F(ItemDetailsSimTest, LaterPagesGiveTheFieldsOfTheClassicOnes) {
    // A second simulator serving the later page form. Every item must still give the same fields
    // as in kExpected.
    test::WebSim later;
    ASSERT_TRUE(later.started());
    marketsim::add_item_routes(later.server, marketsim::PageGeneration::Later);
    const web::Credential c = credential("99");
    int ordinary = 0;
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.id);
        ItemRecord record;
        const ItemJob job = job_for(later, e.id, &c, 2, 1, 5);
        const ItemContext item = details(job, record);
        expect_fields(e, record, item);
        // Only ordinary items are checked for missing classic markers; three of the five rows are
        // ordinary.
        if (!e.mall) {
            ++ordinary;
            // Truly the later form: none of the classic markers for price, SKUs and stock.
            EXPECT_EQ(item.page.find("current_price"), std::string::npos);
            EXPECT_EQ(item.page.find("\"skuId\" : "), std::string::npos);
            EXPECT_EQ(item.page.find("{\"price\":"), std::string::npos);
        }
    }
    EXPECT_EQ(ordinary, 3);
    // At least one request went to the stock service path a page names.
    const auto requests = later.server.requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const marketsim::Request& r) {
        return r.path == marketsim::kSibServicePath;
    }));
}

// Halting before the call still lets the page request through, and its title is read. No request
// follows it.
TEST_F(ItemDetailsSimTest, AHaltedRunStopsBeforeTheNextRequest) {
    control.halt();
    sim.server.clear_requests();
    ItemRecord record;
    acquire("520000000001", credential("99"), record);
    EXPECT_EQ(sim.server.requests().size(), 1u);  // the page, nothing after it
    EXPECT_EQ(record.title, "2015夏新品 名媛印花修身连衣裙 \"\"气质\"\"款");
}

// Real captured pages, served as the marketplace served them (GBK), survive the step.
TEST_F(ItemDetailsSimTest, RealPagesGiveWhatTheyHoldAndNothingBreaks) {
    // Real captured pages keyed by the ids the step will ask for. They are converted to GBK to
    // match the "charset=gbk" the handler sends.
    std::map<std::string, std::string> pages = {
        {"1", "ordinary-item-2017-rendered.html"},
        {"2", "mall-item-2017-rendered.html"},
        {"3", "ordinary-item-fragments-2015-2016.txt"},
        {"4", "mobile-wdetail5-data-2016.json"},
        {"5", "sib-answer-2-damaged.jsonp"},
    };
    for (auto& [id, file] : pages) {
        file = text::Utf8ToGbk(test::read_fixture("realpages/" + file));
        ASSERT_FALSE(file.empty()) << id;
    }
    sim.server.on_post(
        "/item_get", [pages](const marketsim::Request& req, marketsim::Response& res) {
            // The id is read from the body after its first four bytes up to the first '&'. An id
            // with no page gets an empty answer.
            const std::string id = req.body.substr(4, req.body.find('&') - 4);
            const auto it = pages.find(id);
            res.set_text(it == pages.end() ? "" : it->second, "text/html; charset=gbk");
        });
    // The stock answer comes back at the default address and at the one a page names.
    const std::string sib = text::Utf8ToGbk(test::read_fixture("realpages/sib-answer-1.json"));
    // The same GBK stock answer is served at both stock paths, so either address the step picks is
    // answered.
    for (std::string_view path : {marketsim::kSibDefaultPath, marketsim::kSibServicePath}) {
        sim.server.on_get(
            std::string(path),
            [sib](const marketsim::Request&, marketsim::Response& res) { res.set_text(sib); },
            marketsim::PathMatch::Exact, marketsim::Schemes::Https);
    }
    const std::string wdetail = test::read_fixture("realpages/mobile-wdetail5-data-2016.json");
    // The mobile detail route answers every id with the same UTF-8 fixture.
    sim.server.on_get(std::string(marketsim::kMobileDetailPath),
                      [wdetail](const marketsim::Request&, marketsim::Response& res) {
                          res.set_text(wdetail, "application/json; charset=utf-8");
                      });

    std::map<std::string, ItemRecord> records;
    std::map<std::string, ItemContext> items;
    for (const auto& [id, bytes] : pages) {
        SCOPED_TRACE(id);
        items[id] = acquire(id, credential("99"), records[id]);
        EXPECT_FALSE(items[id].page.empty());
        // All five ids get the same property list and an empty food string, whichever page they
        // were served.
        EXPECT_EQ(items[id].property_list, "面值:20元;地区:浙江;充值方式:自动充值;");
        EXPECT_EQ(records[id].foodparame, "");
    }
    const ItemRecord& ordinary = records["1"];
    EXPECT_FALSE(items["1"].mall);
    EXPECT_EQ(ordinary.title, "AMZ小贝同款头盔镜片哈雷三扣式带框架复古风镜飞行盔多色泡泡镜");
    EXPECT_EQ(ordinary.cid, "50012654");
    // The real stock answer writes its city as JSON escapes ("\u5E7F\u4E1C\u6C55\u5934").
    EXPECT_EQ(ordinary.location_state, "广东");
    EXPECT_EQ(ordinary.location_city, "汕头");
    // A later page: price from the price box, the SKU map of one line, the stock from the
    // later answer (which lists no SKUs, so their stocks stay empty), asked at the page's own
    // stock address on the stock service's host.
    EXPECT_EQ(ordinary.price, "75.00");
    EXPECT_EQ(ordinary.num, "744");
    EXPECT_EQ(ordinary.skuProps,
              "75.00:::1627207:60091;75.00:::1627207:43327;75.00:::1627207:3271219;"
              "75.00:::1627207:28341;75.00:::1627207:28326;75.00:::1627207:28324;"
              "75.00:::1627207:107121;");
    // The ordinary page names its own stock address. The item id sent there is the one inside the
    // page, not the requested "1".
    const auto requests = sim.server.requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const marketsim::Request& r) {
        return r.path == marketsim::kSibServicePath && r.param("itemId") == "45383717461";
    }));

    const ItemRecord& mall = records["2"];
    EXPECT_TRUE(items["2"].mall);
    EXPECT_EQ(mall.cid, "50012031");
    EXPECT_EQ(mall.location_state, "河南");
    EXPECT_EQ(mall.location_city, "郑州");
    EXPECT_EQ(mall.price, "699.00");
    EXPECT_EQ(mall.num, "332");
    EXPECT_FALSE(mall.title.empty());
    // One entry per SKU of the page's 74, none reaching into the propertyPics map before it.
    EXPECT_EQ(std::count(mall.skuProps.begin(), mall.skuProps.end(), '"'), 0);
    // Entries are counted by their "::" marks: one per SKU, 74 in all.
    std::size_t entries = 0;
    for (std::size_t at = mall.skuProps.find("::"); at != std::string::npos;
         at = mall.skuProps.find("::", at + 2))
        ++entries;
    EXPECT_EQ(entries, 74u);
    EXPECT_TRUE(mall.skuProps.starts_with("699.00:"));
    expect_no_secret_logged();
}

}  // namespace
}  // namespace tovrel::generation
