#include "core/web/politeness.h"

#include <functional>
#include <future>
#include <vector>

#include <gtest/gtest.h>

#include "core/web/fetch.h"
#include "core/web/request_presets.h"
#include "support/web_sim.h"

namespace tovrel::web {
namespace {

constexpr auto kBound = std::chrono::seconds(60);  // far beyond any sane cancel

std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

class PolitenessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.started()); }

    WebContext context(Politeness& politeness, bool with_cancel = false) {
        WebContext ctx = sim.context(with_cancel);
        ctx.politeness = &politeness;
        return ctx;
    }

    // The proxy that is the simulator itself: it answers absolute-form requests as its own.
    ProxyAddress simulator_proxy() const {
        return {"http", "", "", "127.0.0.1", sim.server.http_port()};
    }

    test::WebSim sim;
};

// The four kinds of request, each fetching one address.
using Routine = std::function<std::string(const WebContext&, const std::string&)>;
const std::pair<const char*, Routine> kRoutines[] = {
    {"HttpFetch",
     [](const WebContext& c, const std::string& u) { return fetch(c, HttpFetchRequest(u)).body; }},
    {"HttpFetchTimed",
     [](const WebContext& c, const std::string& u) {
         return fetch(c, HttpFetchTimedRequest(u)).body;
     }},
    {"HttpFetchCom", [](const WebContext& c,
                        const std::string& u) { return fetch(c, HttpFetchComRequest(u)).body; }},
    {"ShopPageFetch", [](const WebContext& c,
                         const std::string& u) { return fetch(c, ShopPageFetchRequest(u)).body; }},
};

std::string HttpFetch(const WebContext& ctx, const std::string& url) {
    return fetch(ctx, HttpFetchRequest(url)).body;
}

TEST_F(PolitenessTest, EveryRoutineGoesThroughTheProxy) {
    Politeness politeness;
    politeness.set_proxy(simulator_proxy());
    for (const auto& [name, routine] : kRoutines) {
        SCOPED_TRACE(name);
        sim.server.clear_requests();
        const std::string url = sim.http("/echo?via=" + std::string(name));
        EXPECT_NE(routine(context(politeness), url), "");
        const auto requests = sim.server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target, url) << "a request to a proxy names the whole address";
    }

    // Without a proxy the same request names only its path.
    politeness.set_proxy(std::nullopt);
    sim.server.clear_requests();
    EXPECT_NE(HttpFetch(context(politeness), sim.http("/echo")), "");
    ASSERT_EQ(sim.server.requests().size(), 1u);
    EXPECT_EQ(sim.server.requests()[0].target, "/echo");
}

TEST_F(PolitenessTest, TheProxyGetsItsCredentials) {
    Politeness politeness;
    ProxyAddress proxy = simulator_proxy();
    proxy.user = "卖家";
    proxy.password = "p@ss:word";
    politeness.set_proxy(proxy);
    const std::string echo = HttpFetch(context(politeness), sim.http("/echo"));
    EXPECT_EQ(test::echo_header(echo, "Proxy-Authorization"), "Basic " + base64("卖家:p@ss:word"));
}

TEST_F(PolitenessTest, RequestsWaitForTheTurnOfTheirHost) {
    using Clock = HostPacer::Clock;
    const Clock::time_point t0 = Clock::now();
    std::vector<Clock::time_point> waits;
    Politeness politeness([t0] { return t0; },
                          [&waits](Clock::time_point until, CancelToken*) {
                              waits.push_back(until);
                              return true;
                          });
    politeness.set_delay(std::chrono::milliseconds(700));
    const WebContext ctx = context(politeness);
    EXPECT_NE(HttpFetch(ctx, sim.http("/echo")), "");
    EXPECT_NE(fetch(ctx, HttpFetchComRequest(sim.http("/echo"))).body, "");
    // another port, another host
    EXPECT_NE(fetch(ctx, HttpFetchTimedRequest(sim.https("/echo"))).body, "");
    EXPECT_NE(fetch(ctx, ShopPageFetchRequest(sim.http("/echo"))).body, "");
    EXPECT_EQ(waits, (std::vector<Clock::time_point>{t0 + std::chrono::milliseconds(700),
                                                     t0 + std::chrono::milliseconds(1400)}));
    EXPECT_EQ(sim.server.requests().size(), 4u);
}

TEST_F(PolitenessTest, AStopEndsAWaitAtOnceAndSendsNothing) {
    Politeness politeness;
    politeness.set_delay(std::chrono::minutes(10));
    const WebContext ctx = context(politeness, true);
    EXPECT_NE(HttpFetch(ctx, sim.http("/echo")), "");
    auto waiting =
        std::async(std::launch::async, [&] { return HttpFetch(ctx, sim.http("/echo")); });
    sim.cancel.cancel();
    ASSERT_EQ(waiting.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(waiting.get(), "");
    EXPECT_EQ(sim.server.requests().size(), 1u);
}

}  // namespace
}  // namespace tovrel::web
