#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/app_context.h"
#include "core/app/standard_run.h"
#include "core/generation/item/block_pages.h"
#include "core/generation/run/login_pause_log.h"
#include "core/generation/run/standard_item_pipeline.h"
#include "core/text/codepage.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"
#include "marketsim/block_routes.h"
#include "marketsim/demo_items.h"
#include "marketsim/description_routes.h"
#include "marketsim/endpoints_file.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/login_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/routes_pool.h"
#include "support/temp_home.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

using namespace std::chrono_literals;

constexpr int kRows = 8;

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

int count_lines(const test::FakeUi& ui, std::string_view piece) {
    int n = 0;
    for (const std::string& line : ui.log())
        n += line.find(piece) != std::string::npos ? 1 : 0;
    return n;
}

// The simulator with every item service and its login page, the block switch in front of the
// item pages, and the program started on it with kRows served items in its list.
class LoginRig {
public:
    LoginRig() { set_up(); }

    void set_up() {
        ASSERT_TRUE(sim.started());
        marketsim::add_pool_routes(sim.server, marketsim::PoolEntries::PageSources);
        marketsim::add_item_routes(sim.server);
        marketsim::add_item_media_routes(sim.server);
        marketsim::add_description_routes(sim.server);
        marketsim::add_picture_routes(sim.server);
        marketsim::add_login_routes(sim.server);
        marketsim::add_block_routes(sim.server, block);
        app = std::make_unique<app::AppContext>(sim.home.path(), ui);
        ASSERT_TRUE(app->start());
        app::load_options_snapshot(app->paths(), options);
        for (const auto& d : marketsim::demo_items()) {
            if (d.fate == marketsim::DemoFate::Served && list.size() < kRows)
                list.add({d.listing_title, d.item.price, "http://item/" + d.item.id, d.item.id});
        }
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kRows));
        ASSERT_TRUE(path.choose((sim.home.path() / "login.csv").string(), ui));
        run = std::make_unique<app::StandardRun>(*app, list, path, options);
    }

    std::string package() const {
        return text::GbkToUtf8(test::read_file(sim.home.path() / "login.csv"));
    }

    // The Cookie headers of the item-page requests, in order.
    std::vector<std::string> item_page_cookies() const {
        std::vector<std::string> out;
        for (const auto& r : sim.server.requests()) {
            if (r.path == marketsim::kItemGetPath || r.path == marketsim::kItemBasePathOnly)
                out.push_back(r.cookie);
        }
        return out;
    }

    test::WebSim sim;
    test::FakeUi ui;
    std::shared_ptr<marketsim::BlockSwitch> block = std::make_shared<marketsim::BlockSwitch>();
    std::unique_ptr<app::AppContext> app;
    OptionsSnapshot options;
    itemlist::ItemList list;
    PackagePath path;
    std::unique_ptr<app::StandardRun> run;
};

// A login page mid-run: the run pauses itself and says so, a login in the program's cookie store
// and "继续" let it go on where it paused, and every item reaches the package, none failed.
TEST(LoginPauseTest, ALoginPageMidRunPausesAndTheRunGoesOnAfterTheLogin) {
    LoginRig rig;
    auto& [sim, ui, block, app, options, list, path, run] = rig;
    ASSERT_TRUE(run != nullptr);
    ui.take_login_pauses(true);
    block->block_until_login(marketsim::BlockPage::Login, 3);
    GenerationRun& r = run->run();
    ASSERT_EQ(r.start(), StartOutcome::Started);
    ASSERT_TRUE(wait_for([&] { return r.paused_for_login(); }));
    EXPECT_TRUE(r.paused());
    EXPECT_TRUE(r.running());
    ASSERT_EQ(ui.login_pauses().size(), 1u);
    EXPECT_EQ(ui.login_pauses().front().page, "登录页");
    EXPECT_EQ(count_lines(ui, "取到的是登录页，不是宝贝页面！采集已暂停"), 1);

    // The login: the simulator's login page sets its cookie in the program's store.
    const std::string login = sim.server.https_base_url() + std::string(marketsim::kLoginPath);
    EXPECT_NE(web::fetch({app->cookies(), app->endpoints()}, web::HttpFetchTimedRequest(login))
                  .body.find("已登录"),
              std::string::npos);
    const std::size_t asked_before = rig.item_page_cookies().size();
    r.resume();
    ASSERT_TRUE(r.wait_until_idle(120s));

    EXPECT_EQ(r.outcome(), RunOutcome::Written);
    EXPECT_EQ(r.counts().successes, kRows);
    EXPECT_EQ(r.counts().failures, 0);
    EXPECT_TRUE(list.empty());
    for (const RowOutcome& row : ui.rows())
        EXPECT_TRUE(row.success) << row.id << " " << row.reason;
    EXPECT_EQ(ui.rows().size(), static_cast<std::size_t>(kRows));
    const std::string written = rig.package();
    for (std::size_t i = 0; i < ui.rows().size(); ++i)
        EXPECT_NE(written.find(ui.rows()[i].id), std::string::npos) << ui.rows()[i].id;
    EXPECT_EQ(ui.login_pauses().size(), 1u);
    EXPECT_EQ(count_lines(ui, "采集继续，重新获取遇到登录或验证页的宝贝"), 1);
    // Each worker met at most one block page before it held; after the login none came.
    EXPECT_GE(block->served(), 1);
    EXPECT_LE(block->served(), kWorkerCount);
    const auto cookies = rig.item_page_cookies();
    ASSERT_GT(cookies.size(), asked_before);
    for (std::size_t i = asked_before; i < cookies.size(); ++i)
        EXPECT_NE(cookies[i].find(marketsim::kLoginCookieName), std::string::npos);
}

// A stop while paused ends the run at once; a Ui that cannot offer a login stops the run by
// itself. Either way the finished items are written and the others stay in the list.
TEST(LoginPauseTest, AStopOrNoOneToAskEndsTheRunKeepingWhatIsFinished) {
    struct Case {
        const char* name;
        bool take_pauses;
        bool logged;
    };
    const Case cases[] = {
        {"stopped during the pause", true, false},
        {"no one to ask", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginRig rig;
        auto& [sim, ui, block, app, options, list, path, run] = rig;
        ASSERT_TRUE(run != nullptr);
        ui.take_login_pauses(c.take_pauses);
        block->block_until_login(marketsim::BlockPage::Slider, 2);
        GenerationRun& r = run->run();
        ASSERT_EQ(r.start(), StartOutcome::Started);
        if (c.take_pauses) {
            ASSERT_TRUE(wait_for([&] { return r.paused_for_login(); }));
            r.stop(StopAnswer::Yes);
        }
        ASSERT_TRUE(r.wait_until_idle(60s));
        EXPECT_EQ(r.outcome(), RunOutcome::Written);
        EXPECT_FALSE(r.paused_for_login());
        EXPECT_EQ(list.size() + static_cast<std::size_t>(r.counts().successes),
                  static_cast<std::size_t>(kRows));
        EXPECT_LT(r.counts().successes, kRows);
        for (const RowOutcome& row : ui.rows())
            EXPECT_TRUE(row.success) << row.id << " " << row.reason;
        EXPECT_EQ(count_lines(ui, "取到的是验证页"), 1);
        EXPECT_EQ(count_lines(ui, "无法在这里登录或验证，采集停止") == 1, c.logged);
    }
}

// A block page is never read: the item has nothing of it and asks no other service.
TEST(LoginPausePipeline, ABlockPageEndsTheItemAtOnce) {
    struct Case {
        marketsim::BlockPage served;
        BlockPage expected;
    };
    const Case cases[] = {
        {marketsim::BlockPage::Login, BlockPage::Login},
        {marketsim::BlockPage::Slider, BlockPage::Verification},
        {marketsim::BlockPage::Punish, BlockPage::AntiRobot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(block_page_name(c.expected)));
        test::WebSim sim;
        ASSERT_TRUE(sim.started());
        marketsim::add_item_routes(sim.server);
        auto block = std::make_shared<marketsim::BlockSwitch>();
        marketsim::add_block_routes(sim.server, block);
        block->block_next(c.served, 1);
        web::Credential credential;
        for (const auto& e : marketsim::test_credentials()) {
            if (e.app_key.ends_with("88"))
                credential = {std::string(e.app_key), std::string(e.app_secret)};
        }
        RunControl control;
        const OptionsSnapshot options;
        StandardItemPipeline pipeline;
        const ItemJob job{.num_id = "520000000001",
                          .worker = 1,
                          .row = 1,
                          .total = 1,
                          .credential = &credential,
                          .control = control,
                          .web = sim.context(),
                          .log = ActivityLog(sim.ui),
                          .options = options,
                          .home = sim.home.path(),
                          .picture_folder = sim.home.path() / "pictures"};
        const ItemResult result = pipeline.process(job);
        EXPECT_EQ(result.block_page, c.expected);
        EXPECT_EQ(result.record.title, "");
        EXPECT_EQ(result.record.cid, "");
        EXPECT_EQ(sim.server.requests().size(), 1u);
        EXPECT_EQ(block->served(), 1);
    }
}

}  // namespace
}  // namespace tovrel::generation
