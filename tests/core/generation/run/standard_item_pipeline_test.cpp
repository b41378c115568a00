/*
 * Drives StandardItemPipeline::process over a single item against the web simulator, registering
 * only the services each case needs. Each test builds an ItemJob for row 1 of 1 with a fresh
 * RunControl and default options. It then checks the ItemResult and the lines written to the
 * simulator's Ui log. One case serves a megabyte title to test the field cap; the other holds back
 * the stock service's answer to test the per-item deadline.
 */
#include "core/generation/run/standard_item_pipeline.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "core/generation/item/field_caps.h"
#include "core/generation/item/item_failure.h"
#include "marketsim/category_routes.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/pool_cipher.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

// Returns the first test credential whose key ends with the given text, or an empty credential
// when none does.
web::Credential credential(std::string_view ending) {
    for (const auto& c : marketsim::test_credentials()) {
        if (c.app_key.ends_with(ending))
            return {std::string(c.app_key), std::string(c.app_secret)};
    }
    return {};
}

// A page whose title runs to a megabyte: the item still gives a row, with its title cut to
// the cap and a log line that says so; its other fields stay as the page gives them.
TEST(StandardItemPipeline, AnOverlongTitleIsCutWithALogLine) {
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    marketsim::add_item_routes(sim.server);
    marketsim::add_category_routes(sim.server);
    marketsim::add_description_routes(sim.server);
    marketsim::add_picture_routes(sim.server);
    const marketsim::SimItem* found = marketsim::find_sim_item("520000000001");
    ASSERT_NE(found, nullptr);
    marketsim::SimItem item = *found;
    item.title.clear();
    // Appends the twelve-byte UTF-8 piece until the title reaches 1 MiB: 87,382 pieces, 1,048,584
    // bytes, far over the title cap.
    while (item.title.size() < (1u << 20))
        item.title += "超长标题";
    const int https_port = sim.server.https_port();
    // Serves the item base path on plain HTTP with a page built from the long-title copy, encoded
    // as GBK; the lambda holds its own copy of the item.
    sim.server.on_get(
        std::string(marketsim::kItemBasePathOnly),
        [item, https_port](const marketsim::Request&, marketsim::Response& res) {
            res.set_text(marketsim::to_gbk(marketsim::item_page_utf8(item, https_port)),
                         "text/html; charset=gbk");
        },
        marketsim::PathMatch::Exact, marketsim::Schemes::Http);

    const web::Credential c = credential("88");
    RunControl control;
    const OptionsSnapshot options;
    StandardItemPipeline pipeline;
    const ItemJob job{.num_id = item.id,
                      .worker = 1,
                      .row = 1,
                      .total = 1,
                      .credential = &c,
                      .control = control,
                      .web = sim.context(),
                      .log = ActivityLog(sim.ui),
                      .options = options,
                      .home = sim.home.path(),
                      .picture_folder = sim.home.path() / "pictures"};
    const ItemResult result = pipeline.process(job);

    // An empty reason means the item still succeeded despite its title.
    EXPECT_EQ(result.reason, "");
    EXPECT_LE(result.record.title.size(), field_cap("title"));
    // The kept length may fall up to 12 bytes below the cap, one appended piece's worth, so the
    // cut may land on a piece boundary.
    EXPECT_GT(result.record.title.size(), field_cap("title") - 12);
    // The kept title is a prefix of the served one: the cut keeps the start and drops the end.
    EXPECT_TRUE(item.title.starts_with(result.record.title));
    EXPECT_EQ(result.record.cid, found->cid);
    int cut_lines = 0;
    for (const auto& line : sim.ui.log()) {
        if (line.find("title 过长") != std::string::npos)
            ++cut_lines;
    }
    // The cut is logged exactly once.
    EXPECT_EQ(cut_lines, 1);
}

// A stock service that hangs: the item ends at its deadline and fails with its reason, its
// log stops after the detail step, and the run could take the next row at once.
TEST(StandardItemPipeline, AnItemPastItsDeadlineFailsWithItsReason) {
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    marketsim::add_item_routes(sim.server);
    marketsim::add_category_routes(sim.server);
    marketsim::Server& server = sim.server;
    // Both stock service paths hold their answer, so the item gets no stock whichever of the two
    // it asks.
    for (const std::string_view path : {marketsim::kSibServicePath, marketsim::kSibDefaultPath}) {
        sim.server.on_get(
            std::string(path),
            [&server](const marketsim::Request&, marketsim::Response& res) {
                // Holds up to 60 seconds but returns sooner once the server is stopping, so the
                // simulator's teardown is not held up.
                server.pause_unless_stopping(std::chrono::seconds(60));
                res.set_text("{}");
            },
            marketsim::PathMatch::Exact, marketsim::Schemes::Https);
    }
    // A one-second item deadline, far shorter than the 60-second hold, so the deadline is what
    // ends the item.
    sim.endpoints.ItemSeconds = "1";

    const web::Credential c = credential("88");
    RunControl control;
    const OptionsSnapshot options;
    StandardItemPipeline pipeline;
    const ItemJob job{.num_id = "520000000001",
                      .worker = 1,
                      .row = 1,
                      .total = 1,
                      .credential = &c,
                      .control = control,
                      .web = sim.context(),
                      .log = ActivityLog(sim.ui),
                      .options = options,
                      .home = sim.home.path(),
                      .picture_folder = sim.home.path() / "pictures"};
    const ItemResult result = pipeline.process(job);

    EXPECT_EQ(result.record.title, "");
    EXPECT_EQ(result.reason, item_failure_text(ItemFailure::OutOfTime));
    const auto log = sim.ui.log();
    // The single line is the item's start line; no later step logs anything before the deadline
    // ends the item.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("开始获取 第：1/1 个宝贝   基本信息！"), std::string::npos);
}

}  // namespace
}  // namespace tovrel::generation
