/*
 * Drives the request presets through fetch against the local simulator and checks both what
 * reaches the wire and what comes back. Each test builds a Request with HttpFetchComRequest or
 * ShopPageFetchRequest and sets fields such as cookie, method, body, headers, redirects or
 * timeout. It then calls fetch with the simulator's context and reads either the echo server's
 * reply text or the server's recorded requests. SetUp must succeed before any test runs. The
 * cookie tests also read the shared cookie store, to see what a preset writes into it or leaves
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/web/cookie_helpers.h"
#include "core/web/fetch.h"
#include "core/web/politeness.h"
#include "core/web/reply_headers.h"
#include "core/web/request_presets.h"
#include "support/web_sim.h"

namespace tovrel::web {
namespace {

// The User-Agent that HttpFetchComRequest sends; ShopPageFetchOwnHeadersMethodAndBody expects it
// from a shop page request that carries its own headers too.
constexpr const char* kObjectAgent = "Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)";

class RequestObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.started()); }
    // Sorting lets a whole header block be compared line for line while the order in which the
    // client writes the lines goes unchecked.
    std::vector<std::string> sorted_headers(const std::string& echo) {
        std::vector<std::string> h = test::echo_headers(echo);
        std::sort(h.begin(), h.end());
        return h;
    }
    std::string host_line() const {
        return "Host: 127.0.0.1:" + std::to_string(sim.server.http_port());
    }
    test::WebSim sim;
};

TEST_F(RequestObjectTest, HttpFetchComSendsItsHeaderBlock) {
    const std::string url = sim.http("/echo");
    Request o = HttpFetchComRequest(url);
    o.cookie = "c=1";
    const std::string echo = fetch(sim.context(), o).body;
    EXPECT_EQ(test::echo_method(echo), "GET");
    // The full expected block: the sorted equality fails on any extra or missing line, so a new
    // default header needs a line here.
    std::vector<std::string> expected = {
        "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
        "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
        "application/msword, */*",
        "Accept-Language: zh-cn",
        "Content-Type: application/x-www-form-urlencoded",
        "Cookie: c=1",
        host_line(),
        "Referer: " + url,
        std::string("User-Agent: ") + kObjectAgent};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted_headers(echo), expected);
    // The second argument replaces the Referer, which the first fetch shows is otherwise the
    // address itself.
    o = HttpFetchComRequest(url, "http://from.test/");
    o.cookie = "c=1";
    o.method = HttpMethod::Post;
    o.body = "k=v";
    const std::string post = fetch(sim.context(), o).body;
    EXPECT_EQ(test::echo_method(post), "POST");
    EXPECT_EQ(test::echo_header(post, "Referer"), "http://from.test/");
    // The echo gives the body's length before its bytes, and "k=v" is three bytes long.
    EXPECT_NE(post.find("body 3\nk=v"), std::string::npos);
}

TEST_F(RequestObjectTest, HttpFetchComReplyCookiesAndNoStore) {
    sim.cookies.set(sim.http("/"), "kept", "1");
    const Reply reply = fetch(
        sim.context(), HttpFetchComRequest(sim.http("/set-cookie?a=1&raw=bare%3D2&empty=&b=3")));
    const std::string reply_cookies = reply_cookie_pairs(reply.headers);
    // The raw and the empty entries yield no pair; only a=1 and b=3 remain, in reply order.
    EXPECT_EQ(reply_cookies, "a=1; b=3");
    // The stored kept=1 was not sent, and the next line shows that the reply's cookies were not
    // stored: this preset neither reads nor fills the shared store.
    EXPECT_EQ(sim.server.requests().back().cookie, "");
    EXPECT_EQ(sim.cookies.cookies_for(sim.http("/")), "kept=1");
}

TEST_F(RequestObjectTest, ShopPageFetchSendsTheDefaultBlock) {
    // Without a scheme "http://" goes in front; the Referer is the completed address.
    const std::string bare = "127.0.0.1:" + std::to_string(sim.server.http_port()) + "/echo";
    const std::string echo = fetch(sim.context(), ShopPageFetchRequest(bare)).body;
    EXPECT_EQ(test::echo_method(echo), "GET");
    std::vector<std::string> expected = {
        "Accept: image/jpeg, application/x-ms-application, image/gif, application/xaml+xml, "
        "image/pjpeg, application/x-ms-xbap, application/x-shockwave-flash, "
        "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*",
        "Accept-Language: zh-cn",
        "Content-Type: application/x-www-form-urlencoded",
        host_line(),
        "Referer: http://" + bare,
        "User-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted_headers(echo), expected);
}

TEST_F(RequestObjectTest, ShopPageFetchOwnHeadersMethodAndBody) {
    Request o = ShopPageFetchRequest(sim.http("/echo"));
    // The line without a colon is dropped, and "X-Two:2" still reads as "2" without a space after
    // the colon.
    o.headers = "X-One: 1\r\nno colon line\r\nX-Two:2";
    o.method = HttpMethod::Post;
    o.body = "bytes";
    const std::string echo = fetch(sim.context(), o).body;
    EXPECT_EQ(test::echo_method(echo), "POST");
    EXPECT_EQ(test::echo_header(echo, "X-One"), "1");
    EXPECT_EQ(test::echo_header(echo, "X-Two"), "2");
    // With a caller's header block, the User-Agent is kObjectAgent instead of the default block's
    // agent.
    EXPECT_EQ(test::echo_header(echo, "User-Agent"), kObjectAgent);
    // "bytes" is five bytes, hence "body 5".
    EXPECT_NE(echo.find("body 5\nbytes"), std::string::npos);
}

TEST_F(RequestObjectTest, ShopPageFetchCookieFlowOnAThreeLabelHost) {
    // The simulator serves as the proxy, so the request names shop1.sim.test without any
    // name lookup. The store holds a cookie of the registrable domain sim.test.
    sim.cookies.set("http://sim.test/", "login", "ok");
    sim.cookies.set("http://other.test/", "stranger", "x");
    Politeness politeness;
    politeness.set_proxy(ProxyAddress{"http", "", "", "127.0.0.1", sim.server.http_port()});
    WebContext ctx = sim.context();
    ctx.politeness = &politeness;
    Request o = ShopPageFetchRequest("shop1.sim.test/set-cookie?fresh=2&raw=bare%3D3");
    o.cookie = "mine=1";
    const Reply reply = fetch(ctx, o);
    const std::string& body = reply.body;
    const std::string& cookie = reply.cookie;
    const std::string reply_cookies = reply_cookie_list(reply.headers);
    EXPECT_EQ(body, "cookies set\n");
    const marketsim::Request sent = sim.server.requests().back();
    EXPECT_EQ(sent.target, "http://shop1.sim.test/set-cookie?fresh=2&raw=bare%3D3");
    // The stored cookie of sim.test comes first, then the caller's own; each ends in ";", and
    // other.test's cookie stays out.
    EXPECT_EQ(sent.cookie, "login=ok; mine=1;");
    // The trailing "; " follows each listed cookie.
    EXPECT_EQ(reply_cookies, "fresh=2; ");  // the line without ";" gives no cookie
    // The sent text merged with the reply's fresh=2.
    EXPECT_EQ(cookie, "login=ok; mine=1; fresh=2;");
    // The caller's mine=1 is stored under the registrable domain along with the reply's cookie.
    EXPECT_EQ(StoredCookies(sim.cookies, "sim.test"), "login=ok; mine=1; fresh=2");
}

TEST_F(RequestObjectTest, ShopPageFetchRedirectSwitch) {
    const Reply followed =
        fetch(sim.context(), ShopPageFetchRequest(sim.http("/redirect?to=/echo")));
    EXPECT_EQ(test::echo_method(followed.body), "GET");
    // After following, the headers are those of the final reply.
    EXPECT_EQ(reply_location(followed.headers), "");  // the last reply has no Location
    // The encoded target decodes to "/echo?x=1", the Location that Stay hands back untouched.
    Request o = ShopPageFetchRequest(sim.http("/redirect?to=/echo%3Fx%3D1"));
    o.redirects = Redirects::Stay;
    const Reply stayed = fetch(sim.context(), o);
    EXPECT_EQ(stayed.body, "redirecting\n");
    EXPECT_EQ(reply_location(stayed.headers), "/echo?x=1");
}

TEST_F(RequestObjectTest, TimeOutsAndFailuresGiveEmptyBytes) {
    Request o = ShopPageFetchRequest(sim.http("/slow?ms=20000"));
    // Two seconds against a twenty-second delay, so the fetch must give up.
    o.timeout = std::chrono::seconds(2);
    o.cookie = "untouched=1";
    const Reply late = fetch(sim.context(), o);
    EXPECT_EQ(late.body, "");
    EXPECT_EQ(late.cookie, "");  // no merged cookie text: the caller's stays as it was
    // A timed-out fetch stores nothing for the host.
    EXPECT_EQ(StoredCookies(sim.cookies, "127.0.0.1"), "");
    Request c = HttpFetchComRequest(sim.http("/slow?ms=20000"));
    c.timeout = std::chrono::seconds(2);
    EXPECT_EQ(fetch(sim.context(), c).body, "");
    // An address holding CR LF gives an empty body; no request with an injected header line is
    // answered.
    EXPECT_EQ(fetch(sim.context(), HttpFetchComRequest(sim.http("/echo\r\nX: 1"))).body, "");
    EXPECT_EQ(fetch(sim.context(), ShopPageFetchRequest(sim.http("/echo\r\nX: 1"))).body, "");
}

}  // namespace
}  // namespace tovrel::web
