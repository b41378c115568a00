#include "core/web/request_object.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/web/cookie_helpers.h"
#include "support/web_sim.h"

namespace tovrel::web {
namespace {

constexpr const char* kObjectAgent = "Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)";

class RequestObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.started()); }
    std::vector<std::string> sorted_headers(const std::string& echo) {
        std::vector<std::string> h = test::echo_headers(echo);
        std::sort(h.begin(), h.end());
        return h;
    }
    std::string host_line() const {
        return "Host: 127.0.0.1:" + std::to_string(sim.server.http_port());
    }
    std::string proxy() const { return "127.0.0.1:" + std::to_string(sim.server.http_port()); }
    test::WebSim sim;
};

TEST_F(RequestObjectTest, HttpFetchComSendsItsHeaderBlock) {
    const std::string url = sim.http("/echo");
    HttpFetchComOptions o;
    o.cookie = "c=1";
    const std::string echo = HttpFetchCom(sim.context(), url, o);
    EXPECT_EQ(test::echo_method(echo), "GET");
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
    o.referer = "http://from.test/";
    o.method = HttpMethod::Post;
    o.body = "k=v";
    const std::string post = HttpFetchCom(sim.context(), url, o);
    EXPECT_EQ(test::echo_method(post), "POST");
    EXPECT_EQ(test::echo_header(post, "Referer"), "http://from.test/");
    EXPECT_NE(post.find("body 3\nk=v"), std::string::npos);
}

TEST_F(RequestObjectTest, HttpFetchComReplyCookiesAndNoStore) {
    sim.cookies.set(sim.http("/"), "kept", "1");
    std::string reply_cookies;
    HttpFetchComOptions o;
    o.reply_cookies = &reply_cookies;
    HttpFetchCom(sim.context(), sim.http("/set-cookie?a=1&raw=bare%3D2&empty=&b=3"), o);
    EXPECT_EQ(reply_cookies, "a=1; b=3");
    EXPECT_EQ(sim.server.requests().back().cookie, "");
    EXPECT_EQ(sim.cookies.cookies_for(sim.http("/")), "kept=1");
}

TEST_F(RequestObjectTest, ShopPageFetchSendsTheDefaultBlock) {
    // Without a scheme "http://" goes in front; the Referer is the completed address.
    const std::string bare = "127.0.0.1:" + std::to_string(sim.server.http_port()) + "/echo";
    const std::string echo = ShopPageFetch(sim.context(), bare);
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
    ShopPageFetchOptions o;
    o.header_text = "X-One: 1\r\nno colon line\r\nX-Two:2";
    o.method = HttpMethod::Post;
    o.body = "text";
    o.body_bytes = "bytes";
    const std::string echo = ShopPageFetch(sim.context(), sim.http("/echo"), o);
    EXPECT_EQ(test::echo_method(echo), "POST");
    EXPECT_EQ(test::echo_header(echo, "X-One"), "1");
    EXPECT_EQ(test::echo_header(echo, "X-Two"), "2");
    EXPECT_EQ(test::echo_header(echo, "User-Agent"), kObjectAgent);
    EXPECT_NE(echo.find("body 5\nbytes"), std::string::npos);
}

TEST_F(RequestObjectTest, ShopPageFetchCookieFlowOnAThreeLabelHost) {
    // The simulator serves as the proxy, so the request names shop1.sim.test without any
    // name lookup. The store holds a cookie of the registrable domain sim.test.
    sim.cookies.set("http://sim.test/", "login", "ok");
    sim.cookies.set("http://other.test/", "stranger", "x");
    std::string cookie = "mine=1";
    std::string reply_cookies;
    ShopPageFetchOptions o;
    o.proxy = proxy();
    o.cookie = &cookie;
    o.reply_cookies = &reply_cookies;
    const std::string body =
        ShopPageFetch(sim.context(), "shop1.sim.test/set-cookie?fresh=2&raw=bare%3D3", o);
    EXPECT_EQ(body, "cookies set\n");
    const marketsim::Request sent = sim.server.requests().back();
    EXPECT_EQ(sent.target, "http://shop1.sim.test/set-cookie?fresh=2&raw=bare%3D3");
    EXPECT_EQ(sent.cookie, "login=ok; mine=1;");
    EXPECT_EQ(reply_cookies, "fresh=2; ");  // the line without ";" gives no cookie
    EXPECT_EQ(cookie, "login=ok; mine=1; fresh=2;");
    EXPECT_EQ(StoredCookies(sim.cookies, "sim.test"), "login=ok; mine=1; fresh=2");
}

TEST_F(RequestObjectTest, ShopPageFetchRedirectSwitch) {
    std::string redirect = "untouched";
    ShopPageFetchOptions o;
    o.redirect_address = &redirect;
    EXPECT_EQ(test::echo_method(ShopPageFetch(sim.context(), sim.http("/redirect?to=/echo"), o)),
              "GET");
    EXPECT_EQ(redirect, "untouched");  // the last reply has no Location
    o.no_redirect = true;
    EXPECT_EQ(ShopPageFetch(sim.context(), sim.http("/redirect?to=/echo%3Fx%3D1"), o),
              "redirecting\n");
    EXPECT_EQ(redirect, "/echo?x=1");
}

TEST_F(RequestObjectTest, TimeOutsAndFailuresGiveEmptyBytes) {
    std::string cookie = "untouched=1";
    ShopPageFetchOptions o;
    o.timeout_seconds = 2;
    o.cookie = &cookie;
    EXPECT_EQ(ShopPageFetch(sim.context(), sim.http("/slow?ms=20000"), o), "");
    EXPECT_EQ(cookie, "untouched=1");
    HttpFetchComOptions c;
    c.timeout_seconds = 2;
    EXPECT_EQ(HttpFetchCom(sim.context(), sim.http("/slow?ms=20000"), c), "");
    EXPECT_EQ(HttpFetchCom(sim.context(), sim.http("/echo\r\nX: 1")), "");
    EXPECT_EQ(ShopPageFetch(sim.context(), sim.http("/echo\r\nX: 1")), "");
}

}  // namespace
}  // namespace tovrel::web
