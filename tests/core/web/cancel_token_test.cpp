#include "core/web/cancel_token.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "core/web/fetch.h"
#include "core/web/request_presets.h"
#include "support/web_sim.h"

namespace tovrel::web {
namespace {

constexpr auto kBound = std::chrono::seconds(60);  // far beyond any sane cancel

class CancelTokenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.started()); }
    test::WebSim sim;
};

TEST_F(CancelTokenTest, CancelEndsStalledTransfersOfEveryRoutine) {
    // Each routine with a time-out far longer than the test; the stall lasts 100 s.
    const std::string stalled = sim.http("/slow?ms=100000");
    const std::string stalled_https = sim.https("/slow?ms=100000");
    WebContext ctx = sim.context(true);
    std::vector<std::future<std::string>> runs;
    // The four kinds of request, each with a time-out far longer than the test.
    const auto longer = [](Request r) {
        r.timeout = std::chrono::seconds(200);
        return r;
    };
    const Request requests[] = {
        HttpFetchRequest(stalled),
        longer(HttpFetchTimedRequest(stalled_https)),
        longer(ShopPageFetchRequest(stalled)),
        longer(HttpFetchComRequest(stalled)),
    };
    for (const Request& r : requests)
        runs.push_back(std::async(std::launch::async, [&ctx, &r] { return fetch(ctx, r).body; }));
    ASSERT_TRUE(sim.server.wait_for_requests(runs.size(), kBound));
    sim.cancel.cancel();
    for (auto& run : runs) {
        const bool ended = run.wait_for(kBound) == std::future_status::ready;
        EXPECT_TRUE(ended);
        if (!ended)
            sim.server.stop();  // lets the stalled answers end so the test can finish
        EXPECT_EQ(run.get(), "");
    }
}

TEST_F(CancelTokenTest, ACancelledTokenSendsNothing) {
    sim.cancel.cancel();
    EXPECT_TRUE(sim.cancel.cancelled());
    EXPECT_EQ(fetch(sim.context(true), HttpFetchRequest(sim.http("/echo"))).body, "");
    EXPECT_EQ(fetch(sim.context(true), ShopPageFetchRequest(sim.http("/echo"))).body, "");
    EXPECT_EQ(sim.server.requests().size(), 0u);
    // Without the token the same request goes through.
    EXPECT_NE(fetch(sim.context(false), HttpFetchRequest(sim.http("/echo"))).body, "");
}

TEST(CancelToken, WakeUpsRunOnceAndNotAfterUnsubscribe) {
    CancelToken token;
    int woken_a = 0;
    int woken_b = 0;
    int key_a = 0;
    int key_b = 0;
    ASSERT_TRUE(token.subscribe(&key_a, [&] { ++woken_a; }));
    ASSERT_TRUE(token.subscribe(&key_b, [&] { ++woken_b; }));
    token.unsubscribe(&key_b);
    token.cancel();
    EXPECT_EQ(woken_a, 1);
    EXPECT_EQ(woken_b, 0);
    EXPECT_FALSE(token.subscribe(&key_b, [&] { ++woken_b; }));
}

}  // namespace
}  // namespace tovrel::web
