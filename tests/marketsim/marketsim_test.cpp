/*
 * Tests the simulator Server directly over HTTP and HTTPS with libcurl, without the app's own
 * fetch code. fetch runs one libcurl request and collects the status, header lines and body,
 * optionally raising a flag when the first body bytes arrive. MarketsimTest starts a Server on
 * free ports, writes its endpoints file and CA into a temporary home, and has every request trust
 * that CA. The tests cover repeated start and stop, TLS verification, request recording, built-in,
 * login and custom routes, concurrent clients, stopping during a stalled answer, the endpoints
 * file and the pool cipher.
 */
#include "marketsim/server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "marketsim/endpoints_file.h"
#include "marketsim/login_routes.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/routes_builtin.h"
#include "support/temp_home.h"

namespace tovrel::marketsim {
namespace {

using namespace std::chrono_literals;

// libcurl's global set-up runs once during static initialisation; every fixture asserts the result
// before it makes any request.
const bool kCurlReady = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;

struct Fetch {
    std::string method = "GET";
    std::string body;
    std::vector<std::string> headers;
    std::string ca_file;
    bool follow = false;
    std::atomic<bool>* first_bytes = nullptr;  // raised when the first body bytes arrive
};

struct Reply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::vector<std::string> headers;  // reply header lines without CR LF
};

// libcurl write callback. user is the pair built in fetch, so bytes go to that Reply and the
// Fetch's flag is raised if one was given. Returning the full size*count lets the transfer go on;
// any smaller number would make libcurl abort it.
size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* pair = static_cast<std::pair<Reply*, const Fetch*>*>(user);
    pair->first->body.append(data, size * count);
    if (pair->second->first_bytes != nullptr)
        *pair->second->first_bytes = true;
    return size * count;
}

// libcurl calls this once per header line, including the status line and the blank line that ends
// the headers. Trailing CR and LF are stripped, and lines left empty are dropped.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (!line.empty())
        static_cast<Reply*>(user)->headers.push_back(line);
    return size * count;
}

// One request through libcurl, bounded to 30 s.
Reply fetch(const std::string& url, const Fetch& f = {}) {
    Reply reply;
    CURL* curl = curl_easy_init();
    // sink and reply live in this frame, which outlasts curl_easy_perform, so the callbacks can
    // point at them.
    std::pair<Reply*, const Fetch*> sink{&reply, &f};
    curl_slist* headers = nullptr;
    for (const std::string& h : f.headers)
        headers = curl_slist_append(headers, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // NOSIGNAL keeps libcurl from using signals for its timeout, which matters because fetch also
    // runs on several threads at once.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, f.follow ? 1L : 0L);
    if (!f.ca_file.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, f.ca_file.c_str());
    // HEAD is sent with NOBODY. Any method other than GET goes as a custom request, and carries a
    // body only when one is given.
    if (f.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (f.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, f.method.c_str());
        if (!f.body.empty()) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, f.body.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(f.body.size()));
        }
    }
    reply.code = curl_easy_perform(curl);
    // The status stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

std::vector<std::string> header_values(const Reply& r, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& line : r.headers) {
        if (line.size() > name.size() + 1 &&
            equals_ignoring_case(line.substr(0, name.size()), name) && line[name.size()] == ':') {
            out.push_back(line.substr(name.size() + 2));
        }
    }
    return out;
}

class MarketsimTest : public ::testing::Test {
protected:
    // Port 0 for both schemes lets the system pick free ports. The endpoints file and the CA go
    // under the temporary home's options folder, where ca_file then points.
    void SetUp() override {
        ASSERT_TRUE(kCurlReady);
        std::string error;
        ASSERT_TRUE(server.start(0, 0, &error)) << error;
        ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
        ca_file = (home.path() / "options" / std::string(kCaFileName)).string();
    }

    std::string url(Scheme scheme, const std::string& rest) const {
        return server.base_url(scheme) + rest;
    }
    // Every request made through the fixture trusts the CA the server wrote.
    Reply get(Scheme scheme, const std::string& rest, Fetch f = {}) const {
        f.ca_file = ca_file;
        return fetch(url(scheme, rest), f);
    }

    // home is constructed before server and destroyed after it, so the server is gone before the
    // temporary home is.
    test::TempHome home;
    Server server;
    std::string ca_file;
};

TEST(MarketsimServer, StartsAndStopsRepeatedly) {
    Server reused;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        Server fresh;
        std::string error;
        ASSERT_TRUE(fresh.start(0, 0, &error)) << error;
        ASSERT_TRUE(reused.start(0, 0, &error)) << error;
        EXPECT_TRUE(reused.running());
        // These checks run while reused is still running, so the two servers must hold different
        // ports.
        EXPECT_NE(fresh.http_port(), 0);
        EXPECT_NE(fresh.https_port(), 0);
        EXPECT_NE(fresh.http_port(), fresh.https_port());
        EXPECT_NE(fresh.http_port(), reused.http_port());
        EXPECT_EQ(fetch(reused.http_base_url() + "/status?code=200").status, 200);
        // After stop the port reads 0, and the next round starts the same object again.
        reused.stop();
        EXPECT_FALSE(reused.running());
        EXPECT_EQ(reused.http_port(), 0);
        // `fresh` stops in its destructor.
    }
}

TEST(MarketsimServer, BusyPortFailsCleanly) {
    Server first;
    ASSERT_TRUE(first.start());
    Server second;
    std::string error;
    // A port the first server already holds must fail with an error naming the http port, and must
    // leave second stopped yet able to start again on free ports.
    EXPECT_FALSE(second.start(first.http_port(), 0, &error));
    EXPECT_NE(error.find("http port"), std::string::npos) << error;
    EXPECT_FALSE(second.running());
    EXPECT_TRUE(second.start(0, 0, &error)) << error;
}

TEST_F(MarketsimTest, HttpsVerifiesAgainstTheWrittenAuthority) {
    const std::string https_port = std::to_string(server.https_port());
    // Both host names must verify, so the certificate covers the address and localhost alike.
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        Fetch f;
        f.ca_file = ca_file;
        const Reply r = fetch("https://" + host + ":" + https_port + "/ua", f);
        EXPECT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
        EXPECT_EQ(r.status, 200);
    }
    EXPECT_EQ(test::read_file(ca_file), server.ca_pem());

    // Another simulator's authority must not vouch for this one.
    Server other;
    ASSERT_TRUE(other.start());
    const auto other_ca = home.path() / "other-ca.pem";
    ASSERT_TRUE(other.write_ca(other_ca));
    Fetch f;
    f.ca_file = other_ca.string();
    // A separate server's CA must fail verification, so each server has its own authority.
    EXPECT_EQ(fetch(server.https_base_url() + "/ua", f).code, CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(MarketsimTest, EchoRecordsEveryPartOfTheRequest) {
    struct Case {
        const char* name;
        Scheme scheme;
        const char* method;
        const char* rest;
        const char* body;
        const char* path;
        const char* query;
    };
    // clang-format off
    const Case cases[] = {
        {"get with query",  Scheme::Http,  "GET",    "/echo?a=1&b=%E4%B8%AD", "",        "/echo", "a=1&b=%E4%B8%AD"},
        {"post with body",  Scheme::Http,  "POST",   "/echo",                 "x=1&y=2", "/echo", ""},
        {"post empty body", Scheme::Http,  "POST",   "/echo?e",               "",        "/echo", "e"},
        {"put over https",  Scheme::Https, "PUT",    "/echo?p=1",             "data",    "/echo", "p=1"},
        {"delete",          Scheme::Https, "DELETE", "/echo",                 "",        "/echo", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recorded requests are cleared for each case, so the list below holds only this request.
        server.clear_requests();
        Fetch f;
        f.method = c.method;
        f.body = c.body;
        // Two X-Probe lines check that repeated headers keep both values, in order.
        f.headers = {"Cookie: k1=v1", "X-Probe: one", "X-Probe: two"};
        const Reply r = get(c.scheme, c.rest, f);
        ASSERT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
        EXPECT_EQ(r.status, 200);

        // Waits up to 5 s for one recorded request before reading the list.
        ASSERT_TRUE(server.wait_for_requests(1, 5s));
        const std::vector<Request> seen = server.requests();
        ASSERT_EQ(seen.size(), 1u);
        const Request& q = seen[0];
        EXPECT_EQ(q.method, c.method);
        EXPECT_EQ(q.scheme, c.scheme);
        EXPECT_EQ(q.path, c.path);
        EXPECT_EQ(q.query, c.query);
        EXPECT_EQ(q.body, c.body);
        EXPECT_EQ(q.cookie, "k1=v1");
        std::vector<std::string> probes;
        for (const Header& h : q.headers) {
            if (h.name == "X-Probe")
                probes.push_back(h.value);
            // The peer's address must not show up among the recorded headers.
            EXPECT_NE(h.name, "REMOTE_ADDR");
        }
        EXPECT_EQ(probes, (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(r.body, echo_text(q));
    }
}

TEST_F(MarketsimTest, BuiltInRoutesAnswerOnBothSchemes) {
    struct Case {
        const char* name;
        const char* rest;
        bool follow;
        long status;
        std::string body;
    };
    // Each case runs on both schemes; redirect cases follow Location, so the final status and body
    // are the ones checked.
    const Case cases[] = {
        {"status", "/status?code=503", false, 503, "status 503\n"},
        {"bad status", "/status?code=99", false, 400, "code must be 200 to 599\n"},
        {"redirect followed", "/redirect?to=/ua", true, 200, "marketsim-test/1"},
        {"chain followed", "/redirect-chain?n=4", true, 200, "end of redirect chain\n"},
        {"user agent", "/ua", false, 200, "marketsim-test/1"},
        {"gbk", "/gbk", false, 200, std::string(gbk_page_bytes())},
        {"big5", "/big5", false, 200, std::string(big5_text_bytes())},
        {"unknown", "/nothing-here", false, 404, "no route for /nothing-here\n"},
    };
    for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scheme == Scheme::Https ? " https" : " http"));
            Fetch f;
            f.follow = c.follow;
            f.headers = {"User-Agent: marketsim-test/1"};
            const Reply r = get(scheme, c.rest, f);
            ASSERT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.body, c.body);
        }
    }
    // Not followed: the percent-encoded target must come back decoded in the Location header of a
    // 302.
    const Reply moved = get(Scheme::Http, "/redirect?to=http%3A%2F%2F127.0.0.1%3A1%2Fx");
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(header_values(moved, "Location"), std::vector<std::string>{"http://127.0.0.1:1/x"});
}

TEST_F(MarketsimTest, SetCookieSendsOneLinePerPair) {
    // empty= shows that an empty value keeps its pair. raw= sends its decoded value as a line of
    // its own, without a path attribute.
    const Reply r = get(Scheme::Http, "/set-cookie?a=1&empty=&raw=bare%3Dv");
    ASSERT_EQ(r.code, CURLE_OK);
    EXPECT_EQ(header_values(r, "Set-Cookie"),
              (std::vector<std::string>{"a=1; path=/", "empty=; path=/", "bare=v"}));
}

// The login page hands out its cookie once: for the shops' whole domain when asked for on the
// login host, for the host alone elsewhere, and not again to a visitor who carries it.
TEST_F(MarketsimTest, LoginPageSetsItsCookieOnce) {
    add_login_routes(server);
    const std::string port = std::to_string(server.https_port());
    // The URL names kLoginHost with the HTTPS port, unlike get(), which uses the server's base
    // URL.
    const std::string login =
        "https://" + std::string(kLoginHost) + ":" + port + std::string(kLoginPath);
    Fetch f;
    f.ca_file = ca_file;
    const Reply first = fetch(login, f);
    ASSERT_EQ(first.code, CURLE_OK) << curl_easy_strerror(first.code);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(header_values(first, "Set-Cookie"),
              std::vector<std::string>{
                  "tracknick=sim_buyer; Path=/; Max-Age=2592000; Domain=shop.localhost"});
    EXPECT_NE(first.body.find("已登录"), std::string::npos);

    // Through the base URL the same cookie comes without a Domain attribute.
    EXPECT_EQ(header_values(get(Scheme::Https, std::string(kLoginPath)), "Set-Cookie"),
              std::vector<std::string>{"tracknick=sim_buyer; Path=/; Max-Age=2592000"});
    // A visitor who already carries tracknick gets no Set-Cookie at all.
    f.headers = {"Cookie: cna=1; tracknick=sim_buyer"};
    EXPECT_TRUE(header_values(fetch(login, f), "Set-Cookie").empty());
    // Over plain HTTP the login path has no route.
    EXPECT_EQ(get(Scheme::Http, std::string(kLoginPath)).status, 404);
}

TEST_F(MarketsimTest, LargeBodyArrivesWhole) {
    const std::size_t size = 300001;
    const Reply r = get(Scheme::Https, "/large?bytes=" + std::to_string(size));
    ASSERT_EQ(r.code, CURLE_OK);
    ASSERT_EQ(r.body.size(), size);
    // Checks the first byte, the last byte and two neighbours at 25 and 26 against
    // large_body_byte.
    for (std::size_t i : {std::size_t{0}, std::size_t{25}, std::size_t{26}, size - 1}) {
        EXPECT_EQ(r.body[i], large_body_byte(i)) << i;
    }
    EXPECT_EQ(header_values(r, "Content-Length"), std::vector<std::string>{std::to_string(size)});
}

TEST_F(MarketsimTest, StopCutsAStalledAnswerShort) {
    for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
        SCOPED_TRACE(scheme == Scheme::Https ? "https" : "http");
        // Each round needs a running server, because the previous round ends by stopping it.
        ASSERT_TRUE(server.start());
        std::atomic<bool> first_bytes{false};
        Reply reply;
        std::thread client([&] {
            Fetch f;
            f.ca_file = ca_file;
            f.first_bytes = &first_bytes;
            // The 100 s stall runs past fetch's 30 s timeout, so only stop() can end the transfer
            // early enough for the body check below.
            reply = fetch(url(scheme, "/slow?ms=100000"), f);
        });
        // Polls up to 3000 × 5 ms, about 15 s, for the first body bytes before stopping the
        // server.
        for (int i = 0; i < 3000 && !first_bytes; ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_TRUE(first_bytes);
        server.stop();
        client.join();
        // Had stop() waited for the stall to end, the rest would have arrived.
        EXPECT_EQ(reply.body, "slow start\n");
        // The cut transfer must end with a libcurl error rather than a clean finish.
        EXPECT_NE(reply.code, CURLE_OK);
    }
}

TEST_F(MarketsimTest, RoutesMatchBySchemeExactPathAndPrefix) {
    // Returns a handler that answers with fixed text.
    auto answer = [](std::string text) {
        return [text](const Request&, Response& res) { res.set_text(text); };
    };
    // Registers a prefix, an exact path inside it, a longer prefix, an HTTPS-only path, a POST
    // route and a replacement for the built-in /ua.
    server.on_get("/shop/", answer("prefix"), PathMatch::Prefix);
    server.on_get("/shop/exact", answer("exact"));
    server.on_get("/shop/deeper/", answer("longer prefix"), PathMatch::Prefix);
    server.on_get("/secure", answer("https only"), PathMatch::Exact, Schemes::Https);
    server.on_post("/form", answer("posted"));
    server.on_get("/ua", answer("replaced"));

    // The cases check that an exact path wins over its prefix and a longer prefix over a shorter
    // one. Routes do not answer other schemes or methods, and HEAD gets the GET route's status
    // with no body.
    struct Case {
        Scheme scheme;
        const char* method;
        const char* rest;
        long status;
        const char* body;
    };
    // clang-format off
    const Case cases[] = {
        {Scheme::Http,  "GET",  "/shop/a/b?x=1",   200, "prefix"},
        {Scheme::Http,  "GET",  "/shop/exact",     200, "exact"},
        {Scheme::Http,  "GET",  "/shop/deeper/x",  200, "longer prefix"},
        {Scheme::Https, "GET",  "/secure",         200, "https only"},
        {Scheme::Http,  "GET",  "/secure",         404, "no route for /secure\n"},
        {Scheme::Http,  "POST", "/form",           200, "posted"},
        {Scheme::Http,  "GET",  "/form",           404, "no route for /form\n"},
        {Scheme::Http,  "GET",  "/ua",             200, "replaced"},
        {Scheme::Http,  "HEAD", "/shop/exact",     200, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.rest);
        Fetch f;
        f.method = c.method;
        // Only the POST case sends a body.
        f.body = c.method == std::string("POST") ? "v=1" : "";
        const Reply r = get(c.scheme, c.rest, f);
        ASSERT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
    }
}

TEST_F(MarketsimTest, ConcurrentRequestsAreAllRecorded) {
    // Six threads making five requests each, with the scheme alternating by thread, should give 30
    // recorded requests.
    constexpr int kClients = 6;
    constexpr int kEach = 5;
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t) {
        clients.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                get(t % 2 == 0 ? Scheme::Http : Scheme::Https, "/echo?c=" + std::to_string(t));
            }
        });
    }
    for (std::thread& c : clients)
        c.join();
    EXPECT_TRUE(server.wait_for_requests(kClients * kEach, 5s));
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kClients * kEach));
    server.clear_requests();
    EXPECT_TRUE(server.requests().empty());
    // After clearing, waiting for a single request must time out within 20 ms.
    EXPECT_FALSE(server.wait_for_requests(1, 20ms));
}

TEST_F(MarketsimTest, EndpointsFilePointsAtTheServer) {
    const std::string h = "127.0.0.1:" + std::to_string(server.http_port());
    const std::string s = "127.0.0.1:" + std::to_string(server.https_port());
    // Every host points at the HTTP port except SkuSkipHost, LoginPageUrl and GatewayHost, which
    // use the HTTPS port. The CA path and both keys come from the running server.
    const std::string expected =
        "[ENDPOINTS]\n"
        "MarketItemHost=" +
        h +
        "\n"
        "MallItemHost=" +
        h +
        "\n"
        "MobileDetailHost=" +
        h +
        "\n"
        "SkuSkipHost=" +
        s +
        "\n"
        "PropsToolHost=" +
        h +
        "\n"
        "OpenApiGateway=" +
        h +
        "\n"
        "LoginPageUrl=https://login.shop.localhost:" +
        std::to_string(server.https_port()) +
        "/member/login.jhtml\n"
        "MakerService=" +
        h +
        "\n"
        "ItemGetService=" +
        h +
        "\n"
        "CategoryService=" +
        h +
        "\n"
        "ShortLinkHost=" +
        h +
        "\n"
        "GatewayHost=h5api.shop.localhost:" +
        std::to_string(server.https_port()) +
        "\n"
        "[TLS]\n"
        "CaBundle=" +
        ca_file +
        "\n"
        "[KEYS]\n"
        "PoolKey=" +
        server.pool_key() +
        "\n"
        "ItemBaseCipher=" +
        server.item_base_cipher() +
        "\n"
        "GatewayAppKey=12574478\n";
    EXPECT_EQ(home.read("options/endpoints.ini"), expected);

    // The cipher opens with the "88" entry's secret to the base address.
    const std::string cipher = server.item_base_cipher();
    std::string raw;
    // Turns the cipher's hex pairs into bytes; the i + 1 bound leaves out an odd trailing digit.
    for (std::size_t i = 0; i + 1 < cipher.size(); i += 2) {
        raw.push_back(static_cast<char>(std::stoi(cipher.substr(i, 2), nullptr, 16)));
    }
    // Deciphering with RC4 under the credential's secret must give the base address, and that
    // credential's key must end in 88.
    EXPECT_EQ(rc4(item_base_credential().app_secret, raw), server.item_base_address());
    EXPECT_TRUE(item_base_credential().app_key.ends_with("88"));
}

TEST(MarketsimPool, EntriesDecipherToReversedKeyAndSecret) {
    // RC4 test vector ("Key", "Plaintext").
    EXPECT_EQ(hex_upper(rc4("Key", "Plaintext")), "BBF316E8D940AF0AD3");
    const Credential& c = test_credentials()[0];
    const std::string entry = pool_entry_text(c, "k");
    std::string raw;
    for (std::size_t i = 0; i + 1 < entry.size(); i += 2) {
        raw.push_back(static_cast<char>(std::stoi(entry.substr(i, 2), nullptr, 16)));
    }
    const std::string plain = rc4("k", raw);
    // An entry deciphers to the reversed app key, a dot, then the reversed secret.
    EXPECT_EQ(plain, std::string(c.app_key.rbegin(), c.app_key.rend()) + "." +
                         std::string(c.app_secret.rbegin(), c.app_secret.rend()));
    const std::string answer = pool_answer("k");
    // Entries are separated by single commas, so n credentials give n − 1 commas.
    EXPECT_EQ(std::count(answer.begin(), answer.end(), ','),
              static_cast<long>(test_credentials().size() - 1));
    for (const Credential& each : test_credentials()) {
        // Every test key is 8 characters long and every secret 32.
        EXPECT_EQ(each.app_key.size(), 8u);
        EXPECT_EQ(each.app_secret.size(), 32u);
    }
}

}  // namespace
}  // namespace tovrel::marketsim
