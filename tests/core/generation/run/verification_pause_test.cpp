#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/app/app_context.h"
#include "core/app/standard_run.h"
#include "core/generation/run/standard_item_pipeline.h"
#include "core/text/codepage.h"
#include "marketsim/description_routes.h"
#include "marketsim/gateway_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/login_routes.h"
#include "marketsim/modern_catalog.h"
#include "marketsim/picture_routes.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/routes_pool.h"
#include "support/temp_home.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

using namespace std::chrono_literals;

// Today's page shell: its data comes from the gateway.
constexpr std::string_view kShellItem = "985000000004";

// Polls until the condition holds; false after about 30 seconds.
template <typename Condition>
bool wait_for(Condition condition) {
    for (int i = 0; i < 3000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// The simulator with every item service, the gateway and its block switch, and the program
// started on it with the shell item in its list.
class GatewayRig {
public:
    /// app_key, when given, replaces the gateway's app key in endpoints.ini.
    explicit GatewayRig(std::string_view app_key = "") { set_up(app_key); }

    void set_up(std::string_view app_key) {
        ASSERT_TRUE(sim.started());
        if (!app_key.empty()) {
            const std::string file = "options/endpoints.ini";
            std::string ini = sim.home.read(file);
            const std::string key = "GatewayAppKey=" + std::string(marketsim::kGatewayAppKey);
            ASSERT_NE(ini.find(key), std::string::npos);
            ini.replace(ini.find(key), key.size(), "GatewayAppKey=" + std::string(app_key));
            sim.home.write(file, ini);
        }
        marketsim::add_pool_routes(sim.server, marketsim::PoolEntries::PageSources);
        marketsim::add_item_routes(sim.server);
        marketsim::add_item_media_routes(sim.server);
        marketsim::add_description_routes(sim.server);
        marketsim::add_picture_routes(sim.server);
        marketsim::add_login_routes(sim.server);
        marketsim::add_gateway_routes(sim.server, block);
        app = std::make_unique<app::AppContext>(sim.home.path(), ui);
        ASSERT_TRUE(app->start());
        app::load_options_snapshot(app->paths(), options);
        const marketsim::ModernSimItem* item = marketsim::find_modern_item(kShellItem);
        ASSERT_NE(item, nullptr);
        list.add({item->title, marketsim::yuan_text(item->price_fen), "http://item/" + item->id,
                  item->id});
        ASSERT_TRUE(path.choose((sim.home.path() / "today.csv").string(), ui));
        run = std::make_unique<app::StandardRun>(*app, list, path, options);
    }

    std::string package() const {
        return text::GbkToUtf8(test::read_file(sim.home.path() / "today.csv"));
    }

    test::WebSim sim;
    test::FakeUi ui;
    std::shared_ptr<marketsim::ModernBlockSwitch> block =
        std::make_shared<marketsim::ModernBlockSwitch>();
    std::unique_ptr<app::AppContext> app;
    OptionsSnapshot options;
    itemlist::ItemList list;
    PackagePath path;
    std::unique_ptr<app::StandardRun> run;
};

// A page shell is read from the gateway: title, price, stock, and the description of the
// gateway's description answer with its pictures.
TEST(VerificationPause, APageShellIsReadFromTheGateway) {
    GatewayRig rig;
    ASSERT_TRUE(rig.run != nullptr);
    GenerationRun& r = rig.run->run();
    ASSERT_EQ(r.start(), StartOutcome::Started);
    ASSERT_TRUE(r.wait_until_idle(120s));
    EXPECT_EQ(r.outcome(), RunOutcome::Written);
    EXPECT_EQ(r.counts().successes, 1);
    ASSERT_EQ(rig.ui.rows().size(), 1u);
    EXPECT_TRUE(rig.ui.rows()[0].success) << rig.ui.rows()[0].reason;
    const std::string written = rig.package();
    EXPECT_NE(written.find("2025冬季新款 羊绒围巾 纯色加厚保暖"), std::string::npos) << written;
    EXPECT_NE(written.find(",268,"), std::string::npos);  // the price, in yuan
    EXPECT_NE(written.find(",21,"), std::string::npos);   // 12 + 9 in stock
    // The description came from the gateway and its pictures were fetched.
    EXPECT_NE(written.find("align=\"\"absmiddle\"\""), std::string::npos);
    int gateway_calls = 0;
    for (const auto& req : rig.sim.server.requests())
        gateway_calls += req.path.starts_with("/h5/") ? 1 : 0;
    EXPECT_EQ(gateway_calls, 3);  // the token answer, the details, the description
}

// Each block form pauses the run with the address it names (the login page for a lost
// session); with the block gone, 继续 asks the item again and writes it, nothing lost.
TEST(VerificationPause, EveryBlockFormPausesAndTheItemIsAskedAgain) {
    struct Case {
        marketsim::ModernBlock form;
        const char* page;
        const char* address_part;  // "" for none
    };
    const Case cases[] = {
        {marketsim::ModernBlock::DenyObject, "防机器人页", "/markets/bx/deny_h5"},
        {marketsim::ModernBlock::UserValidate, "验证页", "/punish/punish:resource:template"},
        {marketsim::ModernBlock::CaptchaPage, "防机器人页", "/_____tmd_____/punish?x5secdata="},
        {marketsim::ModernBlock::SessionExpired, "登录页", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + std::string(" ") + c.address_part);
        GatewayRig rig;
        ASSERT_TRUE(rig.run != nullptr);
        rig.ui.take_login_pauses(true);
        rig.block->block_next(c.form, -1);
        GenerationRun& r = rig.run->run();
        ASSERT_EQ(r.start(), StartOutcome::Started);
        ASSERT_TRUE(wait_for([&] { return r.paused_for_login(); }));
        ASSERT_EQ(rig.ui.login_pauses().size(), 1u);
        const LoginPause pause = rig.ui.login_pauses().front();
        EXPECT_EQ(pause.page, c.page);
        EXPECT_EQ(pause.id, kShellItem);
        if (*c.address_part == '\0') {
            EXPECT_EQ(pause.address, "");
        } else {
            EXPECT_TRUE(pause.address.starts_with("https://login.shop.localhost:"))
                << pause.address;
            EXPECT_NE(pause.address.find(c.address_part), std::string::npos) << pause.address;
        }
        EXPECT_TRUE(rig.ui.rows().empty());  // neither done nor failed

        rig.block->off();
        r.resume();
        ASSERT_TRUE(r.wait_until_idle(120s));
        EXPECT_EQ(r.outcome(), RunOutcome::Written);
        EXPECT_EQ(r.counts().successes, 1);
        EXPECT_EQ(r.counts().failures, 0);
        ASSERT_EQ(rig.ui.rows().size(), 1u);
        EXPECT_TRUE(rig.ui.rows()[0].success) << rig.ui.rows()[0].reason;
        EXPECT_NE(rig.package().find("2025冬季新款 羊绒围巾 纯色加厚保暖"), std::string::npos);
    }
}

// A gateway answer that is neither the item nor a block fails the item with the answer's code.
TEST(VerificationPause, AnotherCodeFailsTheItemWithItsCode) {
    // A wrong app key: every signed request is refused.
    GatewayRig rig("21646297");
    ASSERT_TRUE(rig.run != nullptr);
    EXPECT_EQ(rig.app->endpoints().GatewayAppKey, "21646297");
    GenerationRun& r = rig.run->run();
    ASSERT_EQ(r.start(), StartOutcome::Started);
    ASSERT_TRUE(r.wait_until_idle(120s));
    EXPECT_EQ(r.counts().successes, 0);
    ASSERT_EQ(rig.ui.rows().size(), 1u);
    EXPECT_FALSE(rig.ui.rows()[0].success);
    EXPECT_EQ(rig.ui.rows()[0].reason, "数据接口答复：FAIL_SYS_ILLEGAL_ACCESS::非法请求");
}

}  // namespace
}  // namespace tovrel::generation
