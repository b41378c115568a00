/*
 * Checks that GenerationRun::stop returns promptly while a worker is blocked on a simulator route
 * that never answers, and that the run still finishes and writes its package. A parameterised test
 * hangs one route per case: item page by POST, category archive by GET, or pictures by GET prefix.
 * It waits until the hung handler is entered, then times the stop call and the wait for idle, and
 * prints both. Last it checks the written outcome, the Ui's single completion and running-state
 * pair, the package file, and that the unfinished item stays in the list.
 */
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/generation/run/generation_run.h"
#include "core/generation/run/standard_item_pipeline.h"
#include "core/itemlist/item_list.h"
#include "marketsim/category_routes.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/pool_cipher.h"
#include "support/web_sim.h"

// A stop while a worker waits on a service that never answers: the stop cancels the transfer
// and returns at once, and the run still ends the usual way, with the package of what was
// finished. How long each stop took is printed, not asserted.

namespace tovrel::generation {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Upper bound both for reaching the hung route and for the run going idle after the stop.
constexpr auto kLongWait = 20s;

// Polls every 2 ms until the condition holds; returns false once kLongWait has passed without it.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + kLongWait;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// One route to hang: a name for the log and the test name, its path, whether it matches by prefix,
// and whether it is GET rather than POST.
struct Hang {
    const char* name;
    std::string path;
    bool prefix;
    bool get;
};

class StopDuringTransfers : public ::testing::TestWithParam<Hang> {};

TEST_P(StopDuringTransfers, StopReturnsAtOnceAndTheRunEnds) {
    const Hang& hang = GetParam();
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    marketsim::add_item_routes(sim.server);
    marketsim::add_item_media_routes(sim.server);
    marketsim::add_description_routes(sim.server);
    marketsim::add_picture_routes(sim.server);
    marketsim::add_category_routes(sim.server);
    // No API-tools answer, so that a category comes from the maker's archive.
    sim.server.on_get(
        std::string(marketsim::kPropsToolPath),
        [](const marketsim::Request&, marketsim::Response& res) { res.set_text(""); });
    // Set by the hung handler on entry, so the stop is sent only once a worker is really waiting
    // on that transfer.
    std::atomic<bool> waiting{false};
    marketsim::Server& server = sim.server;
    sim.server.on(
        hang.get ? "GET" : "POST", hang.path,
        [&waiting, &server](const marketsim::Request&, marketsim::Response& res) {
            waiting = true;
            // Holds up to 60 seconds, cut short when the server is stopping, and then answers with
            // an empty body.
            server.pause_unless_stopping(60s);
            res.set_text("");
        },
        hang.prefix ? marketsim::PathMatch::Prefix : marketsim::PathMatch::Exact);

    // Builds the pool from the test credentials whose key ends in "99"; the assertion below needs
    // at least one.
    std::vector<web::Credential> entries;
    for (const auto& c : marketsim::test_credentials()) {
        if (c.app_key.ends_with("99"))
            entries.push_back({std::string(c.app_key), std::string(c.app_secret)});
    }
    ASSERT_FALSE(entries.empty());
    const web::CredentialPool pool(std::move(entries));
    itemlist::ItemList list;
    // A single item, so the list ends either empty or still holding just this row.
    list.add({"连衣裙", "", "http://item/520000000001", "520000000001"});
    PackagePath path;
    ASSERT_TRUE(path.choose((sim.home.path() / "shop.csv").string(), sim.ui));
    OptionsSnapshot options;
    options.set_settings(
        {.download = 1, .failure_handling = 1, .package_variant = PackageVariant::Taobao5});
    StandardItemPipeline pipeline;
    GenerationRun run(RunSetup{.ui = sim.ui,
                               .list = list,
                               .path = path,
                               .pool = pool,
                               .options = options,
                               .pipeline = pipeline,
                               .cookies = sim.cookies,
                               .endpoints = sim.endpoints,
                               .post_process = {},
                               .desktop = sim.home.path(),
                               .home = sim.home.path()});

    ASSERT_EQ(run.start(), StartOutcome::Started);
    ASSERT_TRUE(eventually([&] { return waiting.load(); })) << hang.name << " was never asked";
    // The clock starts just before stop, so stop_took measures the stop call alone and ended_after
    // adds the wait for idle.
    const auto before = Clock::now();
    run.stop(StopAnswer::Yes);
    const auto stop_took = Clock::now() - before;
    ASSERT_TRUE(run.wait_until_idle(kLongWait));
    const auto ended_after = Clock::now() - before;
    std::printf("stop during a hung %s: returned after %.3f ms, run ended after %.3f ms\n",
                hang.name, std::chrono::duration<double, std::milli>(stop_took).count(),
                std::chrono::duration<double, std::milli>(ended_after).count());

    EXPECT_EQ(run.outcome(), RunOutcome::Written);
    EXPECT_EQ(sim.ui.completions().size(), 1u);
    // The Ui was told the run started and then ended, once each.
    EXPECT_EQ(sim.ui.run_states(), (std::vector<bool>{true, false}));
    // The package file is written even though its only item never finished.
    EXPECT_TRUE(std::filesystem::exists(sim.home.path() / "shop.csv"));
    // The item was cut short: it stays in the list for the next run.
    EXPECT_EQ(list.size(), 1u);
}

// Three hangs, one per kind of transfer: the item page by exact POST, the category archive by
// exact GET, and pictures by GET on a path prefix.
INSTANTIATE_TEST_SUITE_P(
    Hangs, StopDuringTransfers,
    ::testing::Values(Hang{"item page", std::string(marketsim::kItemGetPath), false, false},
                      Hang{"category archive", std::string(marketsim::kArchivePath), false, true},
                      Hang{"picture", std::string(marketsim::kPicturePath), true, true}),
    [](const ::testing::TestParamInfo<Hang>& info) {
        // Test names come from the hang name with spaces turned to underscores, for example
        // "category archive" becomes category_archive, because gtest test names cannot contain
        // spaces.
        std::string name = info.param.name;
        for (char& c : name) {
            if (c == ' ')
                c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace tovrel::generation
