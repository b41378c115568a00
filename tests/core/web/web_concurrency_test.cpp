/*
 * Runs eight threads that share one simulator and one context, each doing three rounds of three
 * fetches. It then checks that every fetch succeeded and that each cookie a reply set is found in
 * the shared store.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/web/cookie_helpers.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"
#include "core/web/url.h"
#include "support/web_sim.h"

namespace tovrel::web {
namespace {

// Several workers fetch at once through one cookie store, as a run's workers do.
TEST(WebConcurrency, ManyThreadsFetchAtOnce) {
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    constexpr int kThreads = 8;
    constexpr int kRounds = 3;
    WebContext ctx = sim.context(true);
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied into each thread, so names such as t3_1 are unique per thread and round and
        // can be looked up afterwards.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                const std::string name = "t" + std::to_string(t) + "_" + std::to_string(i);
                Request o = HttpFetchRequest(sim.http("/set-cookie?" + name + "=1"));
                o.timeout = std::chrono::seconds(30);
                if (fetch(ctx, o).body == "cookies set\n")
                    ++good;
                Request s = ShopPageFetchRequest(sim.http("/set-cookie?s" + name + "=2"));
                s.timeout = std::chrono::seconds(30);
                if (fetch(ctx, s).body == "cookies set\n")
                    ++good;
                // The third fetch goes to the https side; "scheme https" in the echo shows it
                // arrived there.
                if (fetch(ctx, HttpFetchTimedRequest(sim.https("/echo")))
                        .body.find("scheme https") != std::string::npos)
                    ++good;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // 8 threads × 3 rounds × 3 fetches = 72.
    EXPECT_EQ(good, kThreads * kRounds * 3);
    // Every cookie that a reply set is in the store.
    // A shop page request keeps its cookies under the address's registrable domain.
    const std::string stored = sim.cookies.cookies_for(sim.http("/")) + "; " +
                               StoredCookies(sim.cookies, UrlDomain(sim.http("/")));
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kRounds; ++i) {
            const std::string name = "t" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_NE(stored.find(name + "=1"), std::string::npos) << name;
            EXPECT_NE(stored.find("s" + name + "=2"), std::string::npos) << name;
        }
    }
}

}  // namespace
}  // namespace tovrel::web
