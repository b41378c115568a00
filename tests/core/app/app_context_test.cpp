/*
 * Checks that AppContext starts against the simulator and that StandardRun, built on it, carries a
 * one-row list through to a written package. This happens once with links kept and once with links
 * removed. A context started with no simulator behind it must fail with NotConfigured and leave
 * the pool-failure text as the last UI message.
 */
#include "core/app/app_context.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/app/standard_run.h"
#include "core/text/codepage.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/routes_pool.h"
#include "support/temp_home.h"
#include "support/web_sim.h"

namespace tovrel::app {
namespace {

using namespace std::chrono_literals;

// A front end that starts through the context and runs through StandardRun gets every step a
// run needs, the clean-up of the rows included.
TEST(AppContextTest, StartsAndRunsTheStandardWay) {
    // Each case pairs a link handling with whether "href=" is expected in the package.
    struct Case {
        const char* name;
        LinkHandling links;
        bool href_kept;
    };
    const Case cases[] = {
        {"links kept", LinkHandling::Keep, true},
        {"links removed before the package is written", LinkHandling::Remove, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new simulator and home for each case, so nothing from the first case carries over.
        test::WebSim sim;
        ASSERT_TRUE(sim.started());
        marketsim::add_pool_routes(sim.server, marketsim::PoolEntries::PageSources);
        marketsim::add_item_routes(sim.server);
        marketsim::add_item_media_routes(sim.server);
        marketsim::add_description_routes(sim.server);
        marketsim::add_picture_routes(sim.server);

        AppContext app(sim.home.path(), sim.ui);
        ASSERT_TRUE(app.start());
        EXPECT_EQ(app.failure(), web::PoolFailure::None);
        EXPECT_FALSE(app.pool().empty());
        EXPECT_TRUE(app.endpoints_file_exists());
        EXPECT_TRUE(std::filesystem::exists(app.paths().settings_file()));
        EXPECT_EQ(app.paths().cookies_file(), sim.home.path() / "options" / "cookies.txt");

        OptionsSnapshot options;
        load_options_snapshot(app.paths(), options);
        // The options are loaded from the settings file first and then changed in one field, so
        // the two cases differ only in link handling.
        options.update([&](OptionControls& o) { o.link_handling = c.links; });
        itemlist::ItemList list;
        list.add({"连衣裙", "", "http://item/520000000001", "520000000001"});
        generation::PackagePath path;
        const auto file = sim.home.path() / "shop.csv";
        ASSERT_TRUE(path.choose(file.string(), sim.ui));
        StandardRun standard(app, list, path, options);
        ASSERT_EQ(standard.run().start(), generation::StartOutcome::Started);
        ASSERT_TRUE(standard.run().wait_until_idle(20s));

        EXPECT_EQ(standard.run().outcome(), generation::RunOutcome::Written);
        // The finished row is taken off the list once the package is written.
        EXPECT_TRUE(list.empty());
        const std::string package = text::GbkToUtf8(test::read_file(file));
        EXPECT_NE(package.find("商品详情 520000000001"), std::string::npos);
        // The package is GBK; "href=" is found in it only when links are kept.
        EXPECT_EQ(package.find("href=") != std::string::npos, c.href_kept);
    }
}

TEST(AppContextTest, AFailedStartTellsWhy) {
    test::TempHome home;
    test::FakeUi ui;
    AppContext app(home.path(), ui);
    EXPECT_FALSE(app.start());
    // The home has no endpoints file, so the pool cannot be asked for.
    EXPECT_EQ(app.failure(), web::PoolFailure::NotConfigured);
    EXPECT_FALSE(app.endpoints_file_exists());
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().text, kPoolFailedText);
}

}  // namespace
}  // namespace tovrel::app
