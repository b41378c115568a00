#include <gtest/gtest.h>

#include <algorithm>

#include "core/text/codepage.h"
#include "core/web/fetch.h"
#include "core/web/reply_headers.h"
#include "core/web/request_presets.h"
#include "marketsim/routes_builtin.h"
#include "support/web_sim.h"

namespace tovrel::web {
namespace {

constexpr const char* kAccept =
    "image/gif, image/bmp, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";
constexpr const char* kUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022)";

// The pairs of a Cookie header in name order (the engine sends longer paths first, then its
// own order).
std::vector<std::string> sorted_pairs(std::string_view cookie) {
    std::vector<std::string> pairs;
    std::size_t start = 0;
    while (start <= cookie.size()) {
        const std::size_t end = std::min(cookie.find("; ", start), cookie.size());
        pairs.emplace_back(cookie.substr(start, end - start));
        start = end + 2;
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// What the timed request hands out: the body, or the notice when the time passed.
std::string HttpFetchTimed(const WebContext& ctx, std::string_view url) {
    return fetch(ctx, HttpFetchTimedRequest(url)).body;
}

class HttpFetchTimedTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.started()); }
    std::string port_text() const { return std::to_string(sim.server.http_port()); }
    test::WebSim sim;
};

TEST_F(HttpFetchTimedTest, GetSendsExactlyTheDefaultLines) {
    const std::string url = sim.http("/echo");
    const std::string echo = HttpFetchTimed(sim.context(), "  " + url + " ");
    EXPECT_EQ(test::echo_method(echo), "GET");
    std::vector<std::string> headers = test::echo_headers(echo);
    std::sort(headers.begin(), headers.end());
    std::vector<std::string> expected = {std::string("Accept: ") + kAccept,
                                         "Accept-Language: zh-cn", "Host: 127.0.0.1:" + port_text(),
                                         "Referer: " + url,
                                         std::string("User-Agent: ") + kUserAgent};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(headers, expected);
}

TEST_F(HttpFetchTimedTest, HeaderTextRules) {
    struct Case {
        const char* name;
        const char* header_text;
        const char* header;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"Accept-Language counts as Accept", "Accept-Language: en\r\n", "Accept", std::nullopt},
        {"no second Accept-Language", "Accept-Language: en\r\n", "Accept-Language", "en"},
        {"user agent from the text", "User-Agent:   Tester/1.0  \r\n", "User-Agent", "Tester/1.0"},
        {"RefererNo sends no Referer", "RefererNo", "Referer", std::nullopt},
        {"own Referer kept", "Referer: http://from.test/\r\n", "Referer", "http://from.test/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request o = HttpFetchTimedRequest(sim.http("/echo"));
        o.headers = c.header_text;
        const std::string echo = fetch(sim.context(), o).body;
        ASSERT_EQ(test::echo_method(echo), "GET");
        EXPECT_EQ(test::echo_header(echo, c.header), c.value);
        const auto headers = test::echo_headers(echo);
        EXPECT_LE(std::count_if(headers.begin(), headers.end(),
                                [&](const std::string& h) {
                                    return h.rfind(std::string(c.header) + ":", 0) == 0;
                                }),
                  1);
    }
}

TEST_F(HttpFetchTimedTest, AddressesAndSchemes) {
    EXPECT_EQ(HttpFetchTimed(sim.context(), "   "), "");
    EXPECT_EQ(sim.server.requests().size(), 0u);
    // No scheme: http:// in front.
    const std::string bare = "127.0.0.1:" + port_text() + "/echo";
    EXPECT_NE(HttpFetchTimed(sim.context(), bare).find("scheme http\n"), std::string::npos);
    // https on the port the address names, trusted through CaBundle.
    const std::string secure = HttpFetchTimed(sim.context(), sim.https("/echo"));
    EXPECT_NE(secure.find("scheme https\n"), std::string::npos);
    // An https address inside the query does not make the request secure.
    const std::string query = HttpFetchTimed(sim.context(), sim.http("/echo?next=https://x.test/"));
    EXPECT_NE(query.find("scheme http\n"), std::string::npos);
    EXPECT_NE(query.find("query next=https://x.test/\n"), std::string::npos);
}

TEST_F(HttpFetchTimedTest, PostSetsTypeAndLengthUnlessPresent) {
    Request o = HttpFetchTimedRequest(sim.http("/echo"));
    o.method = HttpMethod::Post;
    o.body = "a=1&b=2";
    std::string echo = fetch(sim.context(), o).body;
    EXPECT_EQ(test::echo_method(echo), "POST");
    EXPECT_EQ(test::echo_header(echo, "Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(test::echo_header(echo, "Content-Length"), "7");
    EXPECT_NE(echo.find("body 7\na=1&b=2"), std::string::npos);
    o.headers = "Content-Type: text/plain\r\n";
    echo = fetch(sim.context(), o).body;
    EXPECT_EQ(test::echo_header(echo, "Content-Type"), "text/plain");
}

TEST_F(HttpFetchTimedTest, RedirectsFollowTheFlagButHttpsAlwaysFollows) {
    struct Case {
        const char* name;
        bool https;
        bool allow;
        bool followed;
    };
    const Case cases[] = {{"http allowed", false, true, true},
                          {"http not allowed", false, false, false},
                          {"https not allowed", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/redirect?to=/echo";
        Request o = HttpFetchTimedRequest(c.https ? sim.https(path) : sim.http(path));
        if (!c.allow)
            o.redirects = Redirects::StayOverHttp;
        const std::string body = fetch(sim.context(), o).body;
        EXPECT_EQ(body == "redirecting\n", !c.followed);
    }
}

TEST_F(HttpFetchTimedTest, CookiesGoToTheStoreAndOut) {
    sim.cookies.set(sim.http("/"), "kept", "1");
    Request o = HttpFetchTimedRequest(sim.http("/set-cookie?a=1&b=2"));
    o.cookie = "mine=9";
    const std::string reply_cookies = reply_cookie_run(fetch(sim.context(), o).headers);
    // http with a cookie text: the store is not read, but what the reply sets is written.
    EXPECT_EQ(sim.server.requests().back().cookie, "mine=9");
    EXPECT_EQ(reply_cookies, "a=1;b=2;");
    EXPECT_EQ(sim.cookies.cookies_for(sim.http("/")), "kept=1; a=1; b=2");
    // https always carries the store's cookies.
    sim.cookies.set(sim.https("/"), "s", "3");
    o.url = sim.https("/echo");
    fetch(sim.context(), o);
    EXPECT_EQ(sorted_pairs(sim.server.requests().back().cookie),
              sorted_pairs("a=1; b=2; kept=1; mine=9; s=3"));
}

TEST_F(HttpFetchTimedTest, TimeOutGivesExactlyTheNotice) {
    Request o = HttpFetchTimedRequest(sim.http("/slow?ms=20000"));
    o.timeout = std::chrono::seconds(1);
    const Reply late = fetch(sim.context(), o);
    EXPECT_EQ(late.body, TimeoutNotice);
    EXPECT_EQ(late.headers, "");
    EXPECT_EQ(HttpFetchTimed(sim.context(), sim.http("/echo\nX: 1")), "");
}

TEST_F(HttpFetchTimedTest, Conversions) {
    Request o = HttpFetchTimedRequest(sim.http("/gbk"));
    o.decoding = BodyDecoding::Utf8;
    const std::string taken = fetch(sim.context(), o).body;
    EXPECT_EQ(taken, text::sanitize_utf8(marketsim::gbk_page_bytes()));
    EXPECT_NE(taken.find("\xEF\xBF\xBD"), std::string::npos);
    o.decoding = BodyDecoding::AsReceived;
    EXPECT_EQ(fetch(sim.context(), o).body, marketsim::gbk_page_bytes());
}

}  // namespace
}  // namespace tovrel::web
