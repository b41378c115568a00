#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/category/category_mapping.h"
#include "core/generation/item/item_details.h"
#include "core/generation/item/item_failure.h"
#include "core/generation/item/modern_item_apply.h"
#include "core/generation/pictures/main_pictures.h"
#include "core/text/json_value.h"
#include "marketsim/gateway_routes.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_routes.h"
#include "marketsim/pool_cipher.h"
#include "support/temp_home.h"
#include "support/web_sim.h"

// Today's item data as the detail step reads it: pages of today's form from the simulator's
// item sources, and the real captures handed to the work as the gateway's data would be. Every
// expected value is derived by hand from the simulator's catalogue or from the capture.
namespace tovrel::generation {
namespace {

std::string modern_capture(std::string_view name) {
    return test::read_fixture("realpages/modern/" + std::string(name));
}

// The app context capture is the object a page assigns; the page around it is ours.
std::string app_context_page(std::string_view context) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t-淘宝网</title></head>"
           "<body><script>window.__ICE_APP_CONTEXT__ = " +
           std::string(context) + ";</script></body></html>";
}

class ModernDetailsSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.started());
        marketsim::add_item_routes(sim.server);
        marketsim::add_gateway_routes(sim.server);
    }

    web::Credential credential(std::string_view ending) {
        for (const auto& c : marketsim::test_credentials()) {
            if (c.app_key.ends_with(ending))
                return {std::string(c.app_key), std::string(c.app_secret)};
        }
        return {};
    }

    ItemContext acquire(const std::string& id, const web::Credential& c) {
        const ItemJob job{.num_id = id,
                          .worker = 2,
                          .row = 1,
                          .total = 5,
                          .credential = &c,
                          .control = control,
                          .web = sim.context(),
                          .log = ActivityLog(sim.ui),
                          .options = options};
        ItemContext work;
        work.result.record.skuProps = "left over;";
        AcquireItemDetails(job, work);
        return work;
    }

    test::WebSim sim;
    RunControl control;
    const OptionsSnapshot options;
};

struct Expected {
    const char* id;
    bool mall;
    bool to_choose;
    std::string title, cid, state, city, price, num, sku_props, property_list;
    std::size_t main_pictures;
    std::vector<std::string> sale_keys;
    std::size_t sale_pictures;
};

// clang-format off
const Expected kExpected[] = {
    {"985000000001", false, true, "2025秋冬新款 长毛皮毛一体拖鞋 \"\"居家\"\"保暖", "", "美国", "美国",
     "1490", "21",
     "1390:6::1627207:25969677697;20549:9181973234;1390:3::1627207:25969677697;20549:9181973233;"
     "1490:5::1627207:40976357771;20549:9181973234;1490:7::1627207:40976357771;20549:9181973233;",
     "品牌:UGG;尺码:5=欧码36=22cm;尺码:6=欧码37=23cm;", 3,
     {"1627207:40976357771", "1627207:25969677697", "20549:9181973233", "20549:9181973234"}, 2},
    {"985000000002", true, true, "1h可退 【美国直邮】ugg 女士 时尚休闲鞋", "", "美国", "美国",
     "1578", "11",
     "1578:0::-1:-2;1627207:1036564308;1578:11::-1:-1;1627207:1036564308;",
     "品牌:UGG;", 2, {"-1:-1", "-1:-2", "1627207:1036564308"}, 1},
    {"985000000003", false, true, "奢店 2025 新款 幻彩短款两折钱包", "", "香港", "九龙",
     "6810", "1", "", "品牌:Louis Vuitton/路易威登;", 1, {}, 0},
    {"586000000001", true, false, "法式复古红色针织连衣裙 秋冬新款", "50010850", "广东", "东莞",
     "146", "9714",
     "156:8135::20509:28314;1627207:3232483;146:873::20509:28315;1627207:28326;"
     "146:706::20509:28314;1627207:28326;",
     "品牌:天使彩虹城;尺码:S M;适用季节:秋季;", 2,
     {"20509:28314", "20509:28315", "1627207:28326", "1627207:3232483"}, 2},
};
// clang-format on

void expect_item(const Expected& e, const ItemContext& work) {
    const ItemRecord& r = work.result.record;
    EXPECT_TRUE(work.from_data);
    EXPECT_EQ(work.mall, e.mall);
    EXPECT_EQ(work.result.category_to_choose, e.to_choose);
    EXPECT_EQ(work.result.block_page, BlockPage::None);
    EXPECT_EQ(r.title, e.title);
    EXPECT_EQ(r.cid, e.cid);
    EXPECT_EQ(r.location_state, e.state);
    EXPECT_EQ(r.location_city, e.city);
    EXPECT_EQ(r.price, e.price);
    EXPECT_EQ(r.num, e.num);
    EXPECT_EQ(r.skuProps, e.sku_props);
    EXPECT_EQ(r.num_id, e.id);
    EXPECT_EQ(r.valid_thru, "7");
    EXPECT_EQ(r.freight_payer, "0");
    EXPECT_EQ(r.foodparame, "");
    EXPECT_EQ(work.property_list, e.property_list);
    EXPECT_EQ(work.main_pictures.size(), e.main_pictures);
    std::vector<std::string> keys;
    for (const DataSaleValue& value : work.sale_values)
        keys.push_back(value.key);
    EXPECT_EQ(keys, e.sale_keys);
    EXPECT_EQ(data_sale_property_pictures(work.sale_values).size(), e.sale_pictures);
}

TEST_F(ModernDetailsSimTest, TodaysPagesFromEitherItemSourceGiveTheirRows) {
    for (const std::string_view source : {"99", "88"}) {
        const web::Credential c = credential(source);
        for (const Expected& e : kExpected) {
            SCOPED_TRACE(std::string(source) + " " + e.id);
            expect_item(e, acquire(e.id, c));
        }
    }
}

// The 2025 page is UTF-8: read as GBK (as the older pages are) its title came out garbled and
// the row was counted a success with every other field empty.
TEST_F(ModernDetailsSimTest, TheTitleIsReadInThePagesOwnCharset) {
    const ItemContext work = acquire("985000000003", credential("99"));
    EXPECT_EQ(work.result.record.title, "奢店 2025 新款 幻彩短款两折钱包");
    EXPECT_NE(work.page.find("奢店 2025 新款"), std::string::npos);
}

// The cropped gallery names are fetched as they stand, and each is a picture of its own.
TEST_F(ModernDetailsSimTest, CroppedGalleryPicturesStayApart) {
    const ItemContext work = acquire("985000000001", credential("99"));
    ASSERT_EQ(work.main_pictures.size(), 3u);
    EXPECT_NE(work.main_pictures[1].find("main2~crop,0,185,1179,1179~_!!1013510066.jpg"),
              std::string::npos);
    EXPECT_NE(work.main_pictures[1], work.main_pictures[2]);
    for (const std::string& address : work.main_pictures)
        EXPECT_TRUE(address.starts_with("//127.0.0.1:")) << address;
}

// The older pages stay with the older reading: nothing of today's data is set for them.
TEST_F(ModernDetailsSimTest, OlderPagesAreNotReadAsTodays) {
    const ItemContext work = acquire("520000000001", credential("99"));
    EXPECT_FALSE(work.from_data);
    EXPECT_FALSE(work.result.category_to_choose);
    EXPECT_TRUE(work.main_pictures.empty());
    EXPECT_EQ(work.result.record.cid, "50010850");
}

// A page that carries today's data object is read from it alone: one whose object does not
// read is no item, where the older markers' chance matches in it once gave a garbled title
// that passed for a copied item.
TEST_F(ModernDetailsSimTest, APageWhoseDataObjectDoesNotReadIsNoItem) {
    const std::string page = app_context_page("{\"loaderData\":{\"home\":{\"data\":{\"res\":{") +
                             "<title>断开的宝贝 — 淘宝网</title><a href=\"?cat=50010850\">";
    sim.server.on_post(
        std::string(marketsim::kItemGetPath),
        [page](const marketsim::Request&, marketsim::Response& res) {
            res.set_text(page, "text/html; charset=utf-8");
        },
        marketsim::PathMatch::Exact, marketsim::Schemes::Http);
    const ItemContext work = acquire("985000000001", credential("99"));
    EXPECT_FALSE(work.from_data);
    EXPECT_EQ(work.result.record.title, "");
    EXPECT_NE(item_failure_of(work, true), ItemFailure::None);
}

ItemJob capture_job(RunControl& control, const OptionsSnapshot& options, test::WebSim& sim) {
    return ItemJob{.num_id = "974271878334",
                   .worker = 1,
                   .row = 3,
                   .total = 4,
                   .control = control,
                   .web = sim.context(),
                   .log = ActivityLog(sim.ui),
                   .options = options};
}

// The real 2025 page of an ordinary seller, as the gateway's data would be handed on.
TEST_F(ModernDetailsSimTest, TheOrdinaryCaptureFillsTheWork) {
    const std::string page =
        app_context_page(modern_capture("pc-ice-context-ordinary-2025-11-skupics.json"));
    const std::optional<ModernItem> item = read_modern_page(page);
    ASSERT_TRUE(item.has_value());
    ItemContext work;
    work.page = page;
    apply_modern_item(*item, capture_job(control, options, sim), work);
    const ItemRecord& r = work.result.record;
    EXPECT_EQ(r.title, "UGG2025秋冬设计师款蒂茨库特 长毛皮毛一体拖鞋1173930");
    // The job's id is the row's id.
    EXPECT_EQ(r.num_id, "974271878334");
    EXPECT_EQ(r.cid, "");
    EXPECT_EQ(r.price, "1490");
    EXPECT_EQ(r.num, "212");
    EXPECT_TRUE(work.from_data);
    EXPECT_FALSE(work.mall);
    EXPECT_TRUE(work.result.category_to_choose);
    EXPECT_EQ(work.main_pictures.size(), 5u);
    ASSERT_EQ(work.sale_values.size(), 12u);
    EXPECT_EQ(work.sale_values[0].key, "1627207:40976357771");
    EXPECT_EQ(work.sale_values[0].name, "蓝色/Reef Blue 美国发货");
    // 4 colours with pictures, 8 sizes without.
    EXPECT_EQ(data_sale_property_pictures(work.sale_values).size(), 4u);
    EXPECT_TRUE(work.property_list.starts_with("品牌:UGG;风格:欧美风;"));
    EXPECT_TRUE(work.description_address.starts_with(
        "//market.m.taobao.com/app/detail-project/desc/index.html?id=985061667610&"));
}

// The mall capture's own property 规格: each of its eight values keeps its key in the SKUs, in
// cateProps and, with its name, in propAlias, the package's form for a seller's own value.
TEST_F(ModernDetailsSimTest, TheMallCapturesOwnValuesTakeTheCustomForm) {
    const std::optional<text::JsonValue> res =
        text::json_parse(modern_capture("pc-detail-res-mall-2025-11-negative-pids.json"));
    ASSERT_TRUE(res.has_value());
    const std::optional<ModernItem> item = read_modern_res(*res);
    ASSERT_TRUE(item.has_value());
    ItemContext work;
    apply_modern_item(*item, capture_job(control, options, sim), work);
    EXPECT_TRUE(work.mall);
    const ItemRecord& r = work.result.record;
    std::vector<std::string> keys;
    for (std::string_view rest = r.skuProps; !rest.empty();) {
        const std::size_t at = rest.find("::");
        const std::size_t end = rest.find(";", rest.find(";", at) + 1);
        ASSERT_NE(end, std::string_view::npos);
        keys.emplace_back(rest.substr(at + 2, end - at - 2));
        rest.remove_prefix(end + 1);
    }
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 8u);
    EXPECT_EQ(keys.front(), "-1:-8;1627207:1036564308");
    EXPECT_EQ(keys.back(), "-1:-1;1627207:1036564308");

    map_category_properties(work, options, [] { return std::string("99912345"); });
    EXPECT_TRUE(r.cateProps.starts_with(
        "-1:-1;-1:-2;-1:-3;-1:-4;-1:-5;-1:-6;-1:-7;-1:-8;1627207:1036564308;"))
        << r.cateProps;
    EXPECT_TRUE(r.propAlias.starts_with(
        "-1:-1:36码 脚长220MM;-1:-2:37码 脚长230MM;-1:-3:38码 脚长240MM;-1:-4:39码 脚长250MM;"
        "-1:-5:40码 脚长260MM;-1:-6:41码 脚长270MM;-1:-7:42码 脚长280MM;-1:-8:43码 脚长290MM;"
        "1627207:1036564308:Dark Peony;"))
        << r.propAlias;
}

TEST(modern_details, ReadModernPageTakesEitherForm) {
    EXPECT_FALSE(read_modern_page("<html><title>x-淘宝网</title></html>").has_value());
    const std::optional<ModernItem> phone =
        read_modern_page(modern_capture("h5-DATA_Detail-Mdskip-mall-2019-01-multiprop.js"));
    ASSERT_TRUE(phone.has_value());
    EXPECT_EQ(phone->record.num, "180");
    EXPECT_FALSE(phone->category_to_choose);
}

}  // namespace
}  // namespace tovrel::generation
