/*
 * Tests drive call_gateway against the market simulator. SetUp registers item and gateway routes,
 * and the gateway routes share a ModernBlockSwitch that a test can flip to turn the next answers
 * into block forms. Each call returns a GatewayAnswer with its outcome, the number of requests
 * made, the parsed envelope and any block. The gateway token lives in the shared cookie jar: a
 * call made without one collects it and repeats, and later calls reuse it. gateway_requests
 * filters the simulator's log to /h5/ paths so tests can inspect exactly what was sent.
 */
#include "core/web/gateway_client.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/web/gateway_sign.h"
#include "marketsim/gateway_routes.h"
#include "marketsim/item_routes.h"
#include "support/web_sim.h"

namespace tovrel::web {
namespace {

using marketsim::ModernBlock;
using marketsim::ModernBlockSwitch;

constexpr std::string_view kPcItem = "985000000001";

class GatewayClient : public ::testing::Test {
protected:
    void SetUp() override {
        // Asserting here stops the test before routes are added if the simulator did not start.
        ASSERT_TRUE(sim.started());
        marketsim::add_item_routes(sim.server);
        // block is shared with the routes, so block_next and off in a test change what the gateway
        // answers.
        marketsim::add_gateway_routes(sim.server, block);
    }

    // Uses the simulator's own context, so a token stored by one call is seen by the next within a
    // test.
    GatewayAnswer detail(std::string_view id) {
        return call_gateway(sim.context(), kGatewayDetailApi, kGatewayDetailVersion,
                            gateway_detail_data(id));
    }

    // The gateway requests the simulator saw, in order.
    std::vector<marketsim::Request> gateway_requests() const {
        std::vector<marketsim::Request> out;
        for (const marketsim::Request& r : sim.server.requests()) {
            if (r.path.starts_with("/h5/"))
                out.push_back(r);
        }
        return out;
    }

    test::WebSim sim;
    std::shared_ptr<ModernBlockSwitch> block = std::make_shared<ModernBlockSwitch>();
};

TEST_F(GatewayClient, TheSimulatorsEndpointsNameTheGateway) {
    EXPECT_EQ(sim.endpoints.GatewayHost, marketsim::gateway_host(sim.server.https_port()));
    EXPECT_EQ(sim.endpoints.GatewayAppKey, marketsim::kGatewayAppKey);
}

// Without a token the gateway hands one out; the second request carries it and is answered.
TEST_F(GatewayClient, TokenDanceThenTheStoredTokenServes) {
    // The jar starts with no gateway token for the gateway host.
    EXPECT_EQ(stored_gateway_token(sim.cookies, sim.endpoints.GatewayHost), "");
    const GatewayAnswer first = detail(kPcItem);
    EXPECT_EQ(first.outcome, GatewayOutcome::Success) << first.body.substr(0, 200);
    // Two requests: the first, sent without a token cookie, is answered with one; the second
    // carries it and succeeds.
    EXPECT_EQ(first.requests, 2);
    EXPECT_EQ(first.envelope.ret, GatewayRet::Success);
    EXPECT_TRUE(first.envelope.data.is_object());
    const std::string token = stored_gateway_token(sim.cookies, sim.endpoints.GatewayHost);
    // The stored token is the 32-character part of the cookie; the cookie sent carries it followed
    // by an underscore and more, as the next checks show.
    EXPECT_EQ(token.size(), 32u);

    const std::vector<marketsim::Request> sent = gateway_requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cookie.find("_m_h5_tk="), std::string::npos);
    EXPECT_NE(sent[1].cookie.find("_m_h5_tk=" + token + "_"), std::string::npos);
    EXPECT_EQ(sent[1].param("api").value_or(""), kGatewayDetailApi);
    EXPECT_EQ(sent[1].param("data").value_or(""), gateway_detail_data(kPcItem));
    // The Host header must equal the configured gateway host, port included.
    EXPECT_EQ(sent[1].header("Host").value_or(""), sim.endpoints.GatewayHost);

    // The token is kept: the next call needs one request.
    const GatewayAnswer second = detail(kPcItem);
    EXPECT_EQ(second.outcome, GatewayOutcome::Success);
    EXPECT_EQ(second.requests, 1);
}

// A token the gateway does not know is an expired one: a fresh one replaces it, once.
TEST_F(GatewayClient, ExpiredTokenIsReplacedOnce) {
    // The stale cookie is set for the gateway's cookie domain with host_only off, so the jar
    // offers it to the gateway host.
    Cookie stale;
    stale.name = "_m_h5_tk";
    stale.value = "0a943ccef3f948639ef7d3720e0ca5a2_1697382931043";
    stale.domain = std::string(marketsim::kGatewayCookieDomain);
    stale.host_only = false;
    ASSERT_TRUE(sim.cookies.put(stale));
    EXPECT_EQ(stored_gateway_token(sim.cookies, sim.endpoints.GatewayHost),
              "0a943ccef3f948639ef7d3720e0ca5a2");
    const GatewayAnswer answer = detail(kPcItem);
    EXPECT_EQ(answer.outcome, GatewayOutcome::Success);
    // The stale token goes out first and is refused; the answer sets a new cookie, and a single
    // repeat succeeds with it.
    EXPECT_EQ(answer.requests, 2);
    const std::vector<marketsim::Request> sent = gateway_requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].cookie.find("0a943ccef3f948639ef7d3720e0ca5a2"), std::string::npos);
    EXPECT_NE(stored_gateway_token(sim.cookies, sim.endpoints.GatewayHost),
              "0a943ccef3f948639ef7d3720e0ca5a2");
}

// Every answer that is neither a success nor a token answer is a failure of its own, with its
// code, and is not asked again.
TEST_F(GatewayClient, OtherCodesAreFailuresOfTheirOwn) {
    struct Case {
        const char* what;
        std::string app_key;
        std::string id;
        std::string code;
        GatewayRet ret;
        std::string message;
    };
    // The wrong sign comes from signing with an app key other than the simulator's; the unknown id
    // gets a query failure.
    const Case cases[] = {
        {"wrong sign", "21646297", std::string(kPcItem), "FAIL_SYS_ILLEGAL_ACCESS",
         GatewayRet::IllegalAccess, "非法请求"},
        {"no such item", std::string(marketsim::kGatewayAppKey), "985999999999",
         "ERRCODE_QUERY_DETAIL_FAIL", GatewayRet::Other, "宝贝不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing cookies makes each case begin with the token answer, which is why both count
        // two requests.
        sim.cookies.clear();
        Endpoints endpoints = sim.endpoints;
        endpoints.GatewayAppKey = c.app_key;
        // A context over a copy of the endpoints changes the app key for this case only.
        const WebContext ctx{sim.cookies, endpoints};
        const GatewayAnswer answer =
            call_gateway(ctx, kGatewayDetailApi, kGatewayDetailVersion, gateway_detail_data(c.id));
        EXPECT_EQ(answer.outcome, GatewayOutcome::Failed);
        EXPECT_EQ(answer.envelope.code, c.code);
        EXPECT_EQ(answer.envelope.ret, c.ret);
        // The reply is read as UTF-8 whatever the program's pages are read as.
        EXPECT_EQ(answer.envelope.message, c.message);
        EXPECT_EQ(answer.requests, 2);  // the token answer, then this one
    }
}

// A block form stands in for the answer: it names where a person passes the check, and the
// call is not repeated.
TEST_F(GatewayClient, BlockFormsAreNoAnswerAndNameTheirAddress) {
    struct Case {
        ModernBlock form;
        GatewayOutcome outcome;
        GatewayBlock kind;
        std::string address_part;
        GatewayRet ret;
    };
    // Deny and user-validate forms are blocks with an address; an expired session is a plain
    // failure with no block kind and no address.
    const Case cases[] = {
        {ModernBlock::DenyObject, GatewayOutcome::Blocked, GatewayBlock::DenyObject,
         "/markets/bx/deny_h5", GatewayRet::Other},
        {ModernBlock::UserValidate, GatewayOutcome::Blocked, GatewayBlock::UserValidate, "/punish/",
         GatewayRet::Other},
        {ModernBlock::SessionExpired, GatewayOutcome::Failed, GatewayBlock::None, "",
         GatewayRet::SessionExpired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        // block_next(form, 1) turns only the next gateway answer into the form.
        block->block_next(c.form, 1);
        const GatewayAnswer answer = detail(kPcItem);
        EXPECT_EQ(answer.outcome, c.outcome) << answer.body;
        // A single request: a block answer ends the call without any repeat.
        EXPECT_EQ(answer.requests, 1);
        EXPECT_EQ(answer.block.kind, c.kind);
        EXPECT_EQ(answer.envelope.ret, c.ret);
        if (!c.address_part.empty()) {
            // Check addresses are built on the simulator's login host.
            EXPECT_TRUE(answer.block.address.starts_with("https://login.shop.localhost:"))
                << answer.block.address;
            EXPECT_NE(answer.block.address.find(c.address_part), std::string::npos);
        }
        // Turning the switch off keeps a leftover block from reaching the next case.
        block->off();
    }
}

TEST_F(GatewayClient, CancelledCallSendsNothing) {
    sim.cancel.cancel();
    const GatewayAnswer answer = call_gateway(sim.context(true), kGatewayDetailApi,
                                              kGatewayDetailVersion, gateway_detail_data(kPcItem));
    EXPECT_EQ(answer.outcome, GatewayOutcome::NoAnswer);
    // The cancelled call counts one request, yet the simulator logs none.
    EXPECT_EQ(answer.requests, 1);
    EXPECT_TRUE(gateway_requests().empty());
}

// With no gateway host nothing is attempted: NoAnswer and zero requests, unlike the cancelled
// call's one.
TEST_F(GatewayClient, NoGatewayHostAsksNothing) {
    Endpoints endpoints = sim.endpoints;
    endpoints.GatewayHost.clear();
    const WebContext ctx{sim.cookies, endpoints};
    const GatewayAnswer answer =
        call_gateway(ctx, kGatewayDetailApi, kGatewayDetailVersion, gateway_detail_data(kPcItem));
    EXPECT_EQ(answer.outcome, GatewayOutcome::NoAnswer);
    EXPECT_EQ(answer.requests, 0);
}

}  // namespace
}  // namespace tovrel::web
