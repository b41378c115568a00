#include "core/web/http_fetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "support/web_sim.h"

namespace tovrel::web {
namespace {

constexpr const char* kAccept =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*";
constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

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
        HttpFetchOptions o;
        if (c.method)
            o.method = *c.method;
        o.body = c.body;
        const std::string echo = HttpFetch(sim.context(), sim.http("/echo"), o);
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
    HttpFetchOptions o;
    o.header_lines =
        "accept: text/html\r\nReferer: http://from.test/\r\n"
        "Accept-Language: en\r\nX-Extra: 1\r\n";
    const std::string echo = HttpFetch(sim.context(), sim.http("/echo"), o);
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
    std::string reply_cookies = "untouched";
    HttpFetchOptions o;
    o.reply_cookies = &reply_cookies;
    // Three cookies: an ordinary one, one without ";" after the value and one set empty. Only
    // the first is a reply cookie; the store keeps all three, as a browser does.
    const std::string url = sim.http("/set-cookie?new=2&raw=bare%3D3&empty=");
    HttpFetch(sim.context(), url, o);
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
        HttpFetchOptions o;
        o.cookie = "mine=9";
        o.store_cookies = c.store_cookies;
        HttpFetch(sim.context(), sim.http("/set-cookie?got=5"), o);
        EXPECT_EQ(sim.server.requests().back().cookie, c.sent);
        EXPECT_EQ(sim.cookies.cookies_for(sim.http("/")), c.stored_after);
    }
}

TEST_F(HttpFetchTest, FollowsRedirectsAndHandsOutTheLastHeaders) {
    std::string headers;
    HttpFetchOptions o;
    o.reply_headers = &headers;
    const std::string echo = HttpFetch(sim.context(), sim.http("/redirect?to=/echo"), o);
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
    HttpFetchOptions picture;
    picture.reply_kind = ReplyKind::Picture;
    EXPECT_EQ(HttpFetch(sim.context(), large(kMaxPageReplyBytes)).size(), kMaxPageReplyBytes);
    EXPECT_EQ(HttpFetch(sim.context(), large(kMaxPageReplyBytes + 1)), "");
    EXPECT_EQ(HttpFetch(sim.context(), large(kMaxPageReplyBytes + 1), picture).size(),
              kMaxPageReplyBytes + 1);
    EXPECT_EQ(HttpFetch(sim.context(), large(kMaxPictureReplyBytes + 1), picture), "");

    HttpFetchTimedOptions timed;
    EXPECT_EQ(HttpFetchTimed(sim.context(), large(kMaxPageReplyBytes + 1), timed), "");
    timed.reply_kind = ReplyKind::Picture;
    EXPECT_EQ(HttpFetchTimed(sim.context(), large(kMaxPageReplyBytes + 1), timed).size(),
              kMaxPageReplyBytes + 1);
}

TEST_F(HttpFetchTest, EmptyBytesOnTimeOutFailureAndOversizedReply) {
    std::string headers = "untouched";
    HttpFetchOptions o;
    o.timeout_seconds = 1;
    o.reply_headers = &headers;
    EXPECT_EQ(HttpFetch(sim.context(), sim.http("/slow?ms=20000"), o), "");
    EXPECT_EQ(headers, "untouched");
    bool timed_out = false;
    o.timed_out = &timed_out;
    EXPECT_EQ(HttpFetch(sim.context(), sim.http("/slow?ms=20000"), o), "");
    EXPECT_TRUE(timed_out);
    EXPECT_EQ(HttpFetch(sim.context(), sim.http("/large?bytes=10"), o).size(), 10u);
    EXPECT_FALSE(timed_out);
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
