#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/web/fetch.h"
#include "core/web/reply_headers.h"
#include "core/web/request_presets.h"
#include "support/web_sim.h"

namespace tovrel::web {
namespace {

constexpr const char* kAccept =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// What the plain http request hands out: the body, empty unless a reply came.
std::string HttpFetch(const WebContext& ctx, std::string_view url) {
    return fetch(ctx, HttpFetchRequest(url)).body;
}

class HttpFetchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.started()); }
    test::WebSim sim;
};

TEST_F(HttpFetchTest, GetSendsExactlyTheDefaultLines) {
    const std::string url = sim.http("/echo?a=1");
    const std::string echo = HttpFetch(sim.context(), url);
    EXPECT_EQ(test::echo_method(echo), "GET");
    std::vector<std::string> headers = test::echo_headers(echo);
    std::sort(headers.begin(), headers.end());
    const std::string host = "Host: 127.0.0.1:" + std::to_string(sim.server.http_port());
    std::vector<std::string> expected = {std::string("Accept: ") + kAccept,
                                         "Accept-Language: zh-cn", host, "Referer: " + url,
                                         std::string("User-Agent: ") + kUserAgent};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(headers, expected);
    EXPECT_NE(echo.find("query a=1\n"), std::string::npos);
}

TEST_F(HttpFetchTest, MethodsAndBodies) {
    struct Case {
        const char* name;
        std::optional<HttpMethod> method;  // nullopt: left at its default
        const char* body;
        const char* sent_method;
        const char* content_type;
        const char* content_length;
    };
    // clang-format off
    const Case cases[] = {
        {"left out is GET",   std::nullopt,     "",    "GET",  nullptr, nullptr},
        {"get",               HttpMethod::Get,  "",    "GET",  nullptr, nullptr},
        {"post with body",    HttpMethod::Post, "k=v", "POST", "application/x-www-form-urlencoded", "3"},
        {"post without body", HttpMethod::Post, "",    "POST", nullptr, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request o = HttpFetchRequest(sim.http("/echo"));
        if (c.method)
            o.method = *c.method;
        o.body = c.body;
        const std::string echo = fetch(sim.context(), o).body;
        EXPECT_EQ(test::echo_method(echo), c.sent_method);
        EXPECT_EQ(test::echo_header(echo, "Content-Type"),
                  c.content_type ? std::optional<std::string>(c.content_type) : std::nullopt);
        EXPECT_EQ(test::echo_header(echo, "Content-Length"),
                  c.content_length ? std::optional<std::string>(c.content_length) : std::nullopt);
        EXPECT_NE(echo.find(std::string("body ") + std::to_string(strlen(c.body)) + "\n" + c.body),
                  std::string::npos);
    }
}

TEST_F(HttpFetchTest, CallersLinesReplaceTheDefaults) {
    Request o = HttpFetchRequest(sim.http("/echo"));
    o.headers =
        "accept: text/html\r\nReferer: http://from.test/\r\n"
        "Accept-Language: en\r\nX-Extra: 1\r\n";
    const std::string echo = fetch(sim.context(), o).body;
    const std::vector<std::string> headers = test::echo_headers(echo);
    EXPECT_EQ(std::count_if(headers.begin(), headers.end(),
                            [](const std::string& h) {
                                return h.rfind("Accept", 0) == 0 || h.rfind("accept", 0) == 0;
                            }),
              2);
    EXPECT_EQ(test::echo_header(echo, "Referer"), "http://from.test/");
    EXPECT_EQ(test::echo_header(echo, "Accept-Language"), "en");
    EXPECT_EQ(test::echo_header(echo, "X-Extra"), "1");
}

TEST_F(HttpFetchTest, CookieFlowThroughTheStore) {
    sim.cookies.set(sim.http("/"), "kept", "1");
    // Three cookies: an ordinary one, one without ";" after the value and one set empty. Only
    // the first is a reply cookie; the store keeps all three, as a browser does.
    const std::string url = sim.http("/set-cookie?new=2&raw=bare%3D3&empty=");
    const std::string reply_cookies =
        reply_cookie_pairs(fetch(sim.context(), HttpFetchRequest(url)).headers);
    EXPECT_EQ(sim.server.requests().back().cookie, "kept=1");
    EXPECT_EQ(reply_cookies, "new=2");
    EXPECT_EQ(sim.cookies.cookies_for(sim.http("/")), "kept=1; new=2; bare=3; empty=");
}

TEST_F(HttpFetchTest, AGivenCookieLeavesTheStoreAloneUnlessAskedToStore) {
    struct Case {
        const char* name;
        bool store_cookies;
        const char* sent;
        const char* stored_after;
    };
    const Case cases[] = {
        {"cookie text only", false, "mine=9", "kept=1"},
        {"store cookies too", true, "kept=1; mine=9", "kept=1; got=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.cookies.clear();
        sim.cookies.set(sim.http("/"), "kept", "1");
        Request o = HttpFetchRequest(sim.http("/set-cookie?got=5"));
        o.cookie = "mine=9";
        if (c.store_cookies)
            o.cookies = CookiePolicy::Store;
        fetch(sim.context(), o);
        EXPECT_EQ(sim.server.requests().back().cookie, c.sent);
        EXPECT_EQ(sim.cookies.cookies_for(sim.http("/")), c.stored_after);
    }
}

TEST_F(HttpFetchTest, FollowsRedirectsAndHandsOutTheLastHeaders) {
    const Reply reply = fetch(sim.context(), HttpFetchRequest(sim.http("/redirect?to=/echo")));
    const std::string& echo = reply.body;
    const std::string& headers = reply.headers;
    EXPECT_EQ(test::echo_method(echo), "GET");
    EXPECT_EQ(headers.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(headers.find("\r\n"), std::string::npos);
}

// A page or a service's answer may have 16 MB, a picture 32 MB; the simulator announces the
// length, so an oversized reply is refused before its body is read.
TEST_F(HttpFetchTest, RepliesAreBoundedByWhatTheyAre) {
    const auto large = [this](std::size_t bytes) {
        return sim.http("/large?bytes=" + std::to_string(bytes));
    };
    const auto picture = [](std::string url) {
        Request r = HttpFetchRequest(url);
        r.reply_kind = ReplyKind::Picture;
        return r;
    };
    EXPECT_EQ(HttpFetch(sim.context(), large(kMaxPageReplyBytes)).size(), kMaxPageReplyBytes);
    EXPECT_EQ(HttpFetch(sim.context(), large(kMaxPageReplyBytes + 1)), "");
    EXPECT_EQ(fetch(sim.context(), picture(large(kMaxPageReplyBytes + 1))).body.size(),
              kMaxPageReplyBytes + 1);
    EXPECT_EQ(fetch(sim.context(), picture(large(kMaxPictureReplyBytes + 1))).body, "");

    Request timed = HttpFetchTimedRequest(large(kMaxPageReplyBytes + 1));
    EXPECT_EQ(fetch(sim.context(), timed).body, "");
    timed.reply_kind = ReplyKind::Picture;
    EXPECT_EQ(fetch(sim.context(), timed).body.size(), kMaxPageReplyBytes + 1);
}

TEST_F(HttpFetchTest, EmptyBytesOnTimeOutFailureAndOversizedReply) {
    Request o = HttpFetchRequest(sim.http("/slow?ms=20000"));
    o.timeout = std::chrono::seconds(1);
    const Reply late = fetch(sim.context(), o);
    EXPECT_EQ(late.body, "");
    EXPECT_EQ(late.headers, "");
    EXPECT_TRUE(late.timed_out);
    o.url = sim.http("/large?bytes=10");
    const Reply quick = fetch(sim.context(), o);
    EXPECT_EQ(quick.body.size(), 10u);
    EXPECT_FALSE(quick.timed_out);
    EXPECT_EQ(HttpFetch(sim.context(), sim.http("/echo\r\nX: 1")), "");
    // 64 MB + 1 announced: refused from its length before the body is read.
    EXPECT_EQ(HttpFetch(sim.context(), sim.http("/large?bytes=67108865")), "");
    EXPECT_EQ(HttpFetch(sim.context(), sim.http("/large?bytes=1000")).size(), 1000u);
}

TEST_F(HttpFetchTest, AnAddressWithoutSchemeIsHttp) {
    const std::string url = "127.0.0.1:" + std::to_string(sim.server.http_port()) + "/echo";
    EXPECT_EQ(test::echo_method(HttpFetch(sim.context(), url)), "GET");
}

}  // namespace
}  // namespace tovrel::web
