/*
 * Checks perform_transfer against a simulated web server that the fixture starts before each test,
 * so a test that runs knows it has a live server. Each case fills a TransferRequest, makes one
 * call, and inspects the TransferResult: the ok flag, the error kind, the body, the headers and
 * the cookies. Many cases also read the server's request log to learn whether a connection was
 * made at all. The cases cover refusing control characters, the body cap, an extra certificate
 * authority, redirects with cookies, the idle timeout, the deadline and connection reuse.
 */
#include "core/platform/curl_transfer.h"

#include <gtest/gtest.h>

#include "support/web_sim.h"

namespace tovrel::platform {
namespace {

class CurlTransfer : public ::testing::Test {
protected:
    // ASSERT here stops the test before it sends anything when the simulator failed to start.
    void SetUp() override { ASSERT_TRUE(sim.started()); }
    test::WebSim sim;
};

TEST_F(CurlTransfer, RefusesControlCharactersBeforeAnyRequest) {
    struct Case {
        const char* name;
        std::string url;
    };
    // Each URL carries one byte below space or a DEL, and the empty URL must be refused as well.
    // The NUL case gives the length, 7, so that the NUL and the x after it stay in the string
    // instead of ending the literal.
    const Case cases[] = {
        {"CR LF", sim.http("/echo\r\nX-Injected: 1")},
        {"LF", sim.http("/echo\nX: 1")},
        {"NUL", sim.http(std::string("/echo\0x", 7))},
        {"tab", sim.http("/echo\t")},
        {"DEL", sim.http("/echo\x7f")},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRequest r;
        r.url = c.url;
        const TransferResult out = perform_transfer(r);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, TransferError::Refused);
        EXPECT_EQ(out.body, "");
    }
    TransferRequest header_injection;
    header_injection.url = sim.http("/echo");
    header_injection.headers = {"X-A: 1\r\nX-B: 2"};
    EXPECT_EQ(perform_transfer(header_injection).error, TransferError::Refused);
    // No recorded requests shows that every refusal, including the one for a header with CR LF,
    // happened before any connection was opened.
    EXPECT_EQ(sim.server.requests().size(), 0u);
}

TEST_F(CurlTransfer, BodyOverTheCapIsEmpty) {
    struct Case {
        const char* name;
        const char* path;  // with a length announced, and streamed in chunks without one
    };
    const Case cases[] = {{"announced", "/large?bytes=5000"}, {"streamed", "/slow?ms=0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRequest r;
        r.url = sim.http(c.path);
        // A 10-byte cap is far below the 5000-byte body, so both the length-announced response and
        // the streamed one must end as TooLarge with nothing kept.
        r.max_body_bytes = 10;
        const TransferResult out = perform_transfer(r);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, TransferError::TooLarge);
        EXPECT_EQ(out.body, "");
    }
    TransferRequest fits;
    fits.url = sim.http("/large?bytes=5000");
    // A cap equal to the body size is not exceeded, so all 5000 bytes come back.
    fits.max_body_bytes = 5000;
    EXPECT_EQ(perform_transfer(fits).body.size(), 5000u);
}

TEST_F(CurlTransfer, HttpsTrustsTheExtraAuthorityBesideTheSystems) {
    TransferRequest r;
    r.url = sim.https("/echo");
    EXPECT_EQ(perform_transfer(r).error, TransferError::Failed);  // not a system authority
    // With the simulator's bundle added, the same request passes, so the extra authority is
    // trusted alongside the system ones. The echo body reports the scheme it was reached by.
    r.ca_bundle_file = sim.endpoints.CaBundle;
    const TransferResult out = perform_transfer(r);
    ASSERT_TRUE(out.ok);
    EXPECT_NE(out.body.find("scheme https\n"), std::string::npos);
}

TEST_F(CurlTransfer, KeepsTheLastHeaderBlockAndTheCookiesOfEveryHop) {
    // The handler turns /hop into a 302 that sets a cookie and redirects to /set-cookie?b=2, so
    // the transfer makes two hops.
    sim.server.on_get("/hop", [](const marketsim::Request&, marketsim::Response& res) {
        res.status = 302;
        res.add_header("Set-Cookie", "a=1; path=/");
        res.add_header("Location", "/set-cookie?b=2");
    });
    TransferRequest r;
    r.url = sim.http("/hop");
    r.cookie_engine = true;
    const TransferResult out = perform_transfer(r);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.status, 200);
    // rfind at position 0 checks that the header block begins with the final 200 status line, and
    // the missing Location shows that the 302 block was dropped.
    EXPECT_EQ(out.headers.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(out.headers.find("Location"), std::string::npos);
    // There is one entry per Set-Cookie in hop order, each paired with the URL of the hop that
    // sent it.
    ASSERT_EQ(out.set_cookies.size(), 2u);
    EXPECT_EQ(out.set_cookies[0].value, "a=1; path=/");
    EXPECT_EQ(out.set_cookies[0].url, sim.http("/hop"));
    EXPECT_EQ(out.set_cookies[1].url, sim.http("/set-cookie?b=2"));
    // The engine carried the first hop's cookie to the second.
    const auto requests = sim.server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].cookie, "a=1");
}

TEST_F(CurlTransfer, SilenceLongerThanTheIdleTimeOutEndsTheTransfer) {
    TransferRequest r;
    r.url = sim.http("/slow?ms=20000");
    // The server stays silent for 20000 ms, far longer than the 300 ms allowed between bytes.
    r.idle_timeout = std::chrono::milliseconds(300);
    const TransferResult out = perform_transfer(r);
    EXPECT_EQ(out.error, TransferError::TimedOut);
    EXPECT_EQ(out.body, "");
}

TEST_F(CurlTransfer, ADeadlineEndsTheTransferAndALaterOneAtOnce) {
    TransferRequest r;
    r.url = sim.http("/slow?ms=20000");
    // The deadline is an absolute point 300 ms from now, unlike the relative idle timeout.
    r.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    EXPECT_EQ(perform_transfer(r).error, TransferError::TimedOut);
    sim.server.clear_requests();
    // The deadline set above has passed by now, so this request ends at once, and the empty log
    // below proves it never connected.
    r.url = sim.http("/large?bytes=10");
    EXPECT_EQ(perform_transfer(r).error, TransferError::TimedOut);
    EXPECT_TRUE(sim.server.requests().empty());  // not even connected
    // time_point::max() acts as no deadline, so the 10-byte body arrives in full.
    r.deadline = std::chrono::steady_clock::time_point::max();
    EXPECT_EQ(perform_transfer(r).body.size(), 10u);
}

// A server that keeps connections open: the same answers whether a connection is reused or
// not, and reuse is what the setting says.
TEST(CurlTransferConnections, ReuseChangesNothingButTheConnection) {
    // This test uses its own keep-alive server instead of the fixture, so that a reused connection
    // can stay open between requests.
    marketsim::Server server;
    server.set_keep_alive(true);
    std::string error;
    ASSERT_TRUE(server.start(0, 0, &error)) << error;
    const auto fetch_twice = [&](bool reuse, const std::string& url) {
        std::vector<std::string> bodies;
        for (int i = 0; i < 2; ++i) {
            TransferRequest r;
            r.url = url;
            r.reuse_connection = reuse;
            // The request is the same every time, so any difference between bodies would come from
            // reuse alone.
            r.headers = {"X-Item: 1"};
            bodies.push_back(perform_transfer(r).body);
        }
        return bodies;
    };
    const std::string url = server.http_base_url() + "/echo?a=1";
    const auto reused = fetch_twice(true, url);
    const auto fresh = fetch_twice(false, url);
    ASSERT_FALSE(reused[0].empty());
    EXPECT_EQ(reused[0], reused[1]);
    EXPECT_EQ(fresh[0], reused[0]);
    EXPECT_EQ(fresh[1], reused[0]);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    // The client port identifies the connection: requests 0 and 1 share one, while each request
    // made without reuse gets a new one.
    EXPECT_EQ(requests[0].remote_port, requests[1].remote_port);
    EXPECT_NE(requests[1].remote_port, requests[2].remote_port);
    EXPECT_NE(requests[2].remote_port, requests[3].remote_port);
}

}  // namespace
}  // namespace tovrel::platform
