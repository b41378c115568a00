/*
 * Tests cover loading endpoint settings from options/endpoints.ini under a home folder, and the
 * limits derived from them. load_endpoints returns an EndpointsLoad that pairs the endpoints with
 * a message. The message is empty when the file is missing or was read, and names the file when
 * the file is malformed or unreadable; in that case the defaults stand. parse_endpoints works on
 * text alone and yields an optional. keeps_connections_alive, item_time_limit, request_time_limit
 * and kept_bytes_limit turn the string fields into checked values and fall back when a string is
 * out of range or not a whole number.
 */
#include "core/web/endpoints.h"

#include <gtest/gtest.h>

#include "marketsim/endpoints_file.h"
#include "support/temp_home.h"

namespace tovrel::web {
namespace {

// A missing file is not an error: the message stays empty and every field keeps its built-in
// value, with the service, key, cipher and CA fields empty.
TEST(Endpoints, MissingFileGivesDefaultsSilently) {
    test::TempHome home;
    const EndpointsLoad load = load_endpoints(home.path());
    EXPECT_EQ(load.message, "");
    EXPECT_EQ(load.endpoints.MarketItemHost, "item.taobao.com");
    EXPECT_EQ(load.endpoints.MallItemHost, "detail.tmall.com");
    // rfind from position 0 can only match at the start, so this checks the login address's prefix
    // without pinning its path.
    EXPECT_EQ(load.endpoints.LoginPageUrl.rfind("https://login.taobao.com/", 0), 0u);
    EXPECT_EQ(load.endpoints.MakerService, "");
    EXPECT_EQ(load.endpoints.ItemGetService, "");
    EXPECT_EQ(load.endpoints.CategoryService, "");
    EXPECT_EQ(load.endpoints.PoolKey, "");
    EXPECT_EQ(load.endpoints.ItemBaseCipher, "");
    EXPECT_EQ(load.endpoints.CaBundle, "");
    EXPECT_EQ(load.endpoints.GatewayHost, "h5api.m.taobao.com");
    EXPECT_EQ(load.endpoints.GatewayAppKey, "12574478");
}

TEST(Endpoints, ReadsTheSimulatorsFile) {
    test::TempHome home;
    marketsim::EndpointsConfig config;
    config.http_port = 8081;
    config.https_port = 8443;
    config.ca_bundle = "/tmp/ca.pem";
    config.pool_key = "pool-key";
    config.item_base_cipher = "ABCDEF";
    // The file comes from the simulator's own writer, so this checks that writer and reader agree
    // on section and key names.
    home.write("options/endpoints.ini", marketsim::endpoints_ini_text(config));
    const EndpointsLoad load = load_endpoints(home.path());
    EXPECT_EQ(load.message, "");
    const Endpoints& e = load.endpoints;
    // Item hosts get the http port, while the skip host, login and gateway get the https port:
    // 8081 versus 8443 here.
    EXPECT_EQ(e.MarketItemHost, "127.0.0.1:8081");
    EXPECT_EQ(e.SkuSkipHost, "127.0.0.1:8443");
    EXPECT_EQ(e.LoginPageUrl, "https://login.shop.localhost:8443/member/login.jhtml");
    EXPECT_EQ(e.MakerService, "127.0.0.1:8081");
    EXPECT_EQ(e.CategoryService, "127.0.0.1:8081");
    EXPECT_EQ(e.CaBundle, "/tmp/ca.pem");
    EXPECT_EQ(e.PoolKey, "pool-key");
    EXPECT_EQ(e.ItemBaseCipher, "ABCDEF");
    EXPECT_EQ(e.GatewayHost, "h5api.shop.localhost:8443");
    // config sets no app key, yet the same key as in the defaults test comes out.
    EXPECT_EQ(e.GatewayAppKey, "12574478");
}

// A key is read only in its own section: GatewayAppKey under ENDPOINTS is ignored, and the
// lower-case, padded gatewayappkey under KEYS is taken.
TEST(Endpoints, GatewayHostAndKeyFromTheirSections) {
    const auto e = parse_endpoints(
        "[ENDPOINTS]\r\nGatewayHost=gw.test:4443\r\nGatewayAppKey=in-the-wrong-section\r\n"
        "[KEYS]\r\ngatewayappkey = 21646297\r\n");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->GatewayHost, "gw.test:4443");
    EXPECT_EQ(e->GatewayAppKey, "21646297");
}

TEST(Endpoints, ParsesCommentsBlanksUnknownKeysAndCase) {
    // The text mixes a ; comment, a blank line, a lower-case section name, a padded key and value,
    // an unknown key and a PoolKey in an unknown section; its last line has no line ending.
    const auto e = parse_endpoints(
        "; a comment\r\n\r\n[endpoints]\r\n  mallitemhost = m.test:81 \r\n"
        "Unknown=1\r\nMarketItemHost=\r\n[Other]\r\nPoolKey=no\r\n"
        "[KEYS]\r\nPoolKey=yes\r\n[TLS]\r\nCaBundle=ca.pem");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->MallItemHost, "m.test:81");
    EXPECT_EQ(e->MarketItemHost, "item.taobao.com");  // empty value keeps the default
    EXPECT_EQ(e->PoolKey, "yes");                     // keys of other sections are not read
    EXPECT_EQ(e->CaBundle, "ca.pem");
}

// Endpoints{} holds no KeepAlive setting and still counts as keeping connections alive; a value of
// 0 turns it off, with section and key matched regardless of case.
TEST(Endpoints, ConnectionsAreKeptAliveUnlessTurnedOff) {
    EXPECT_TRUE(keeps_connections_alive(Endpoints{}));
    const auto on = parse_endpoints("[CONNECTIONS]\r\nKeepAlive=1\r\n");
    ASSERT_TRUE(on.has_value());
    EXPECT_TRUE(keeps_connections_alive(*on));
    const auto off = parse_endpoints("[connections]\r\nkeepalive = 0\r\n");
    ASSERT_TRUE(off.has_value());
    EXPECT_FALSE(keeps_connections_alive(*off));
}

// ItemSeconds sets the limit; kDefaultItemTime, which the first check shows is 300 seconds, stands
// in for zero, negatives, non-numbers, fractions and too-large values.
TEST(Endpoints, AnItemMayTakeTheSetSecondsOrFiveMinutes) {
    EXPECT_EQ(item_time_limit(Endpoints{}), std::chrono::seconds(300));
    const auto set = parse_endpoints("[LIMITS]\r\nItemSeconds=20\r\n");
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(item_time_limit(*set), std::chrono::seconds(20));
    // 999999999999 checks that a count far past the range is rejected too.
    for (const char* odd : {"0", "-5", "abc", "1.5", "86401", "999999999999"}) {
        Endpoints e;
        e.ItemSeconds = odd;
        EXPECT_EQ(item_time_limit(e), kDefaultItemTime) << odd;
    }
}

// Unlike the item limit there is no fallback: an empty or bad RequestSeconds yields no value,
// leaving each request its own time.
TEST(Endpoints, ARequestMayTakeTheSetSecondsOrItsOwnTime) {
    EXPECT_FALSE(request_time_limit(Endpoints{}).has_value());
    const auto set = parse_endpoints("[LIMITS]\r\nRequestSeconds=7\r\n");
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(request_time_limit(*set), std::chrono::seconds(7));
    for (const char* odd : {"0", "-5", "abc", "86401"}) {
        Endpoints e;
        e.RequestSeconds = odd;
        EXPECT_FALSE(request_time_limit(e).has_value()) << odd;
    }
}

// Megabytes become bytes by shifting 20 places: 16 gives 16 << 20 = 16777216, and the default 64
// gives 67108864.
TEST(Endpoints, ARunKeepsTheSetMegabytesForReuseOr64) {
    EXPECT_EQ(kept_bytes_limit(Endpoints{}), std::size_t{64} << 20);
    const auto set = parse_endpoints("[LIMITS]\r\nKeptMegabytes=16\r\n");
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(kept_bytes_limit(*set), std::size_t{16} << 20);
    // " 8" is rejected here, although parse_endpoints trims padded values when reading the file;
    // 4097 is past the accepted range.
    for (const char* odd : {"0", "-5", "abc", "4097", "1.5", " 8"}) {
        Endpoints e;
        e.KeptMegabytes = odd;
        EXPECT_EQ(kept_bytes_limit(e), kDefaultKeptBytes) << odd;
    }
}

// Each malformed text is loaded as the whole file; the load gives a message naming endpoints.ini,
// and MallItemHost keeps its default.
TEST(Endpoints, MalformedFileGivesOneMessageAndDefaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"no equals sign", "[ENDPOINTS]\nMallItemHost m.test\n"},
        {"open section", "[ENDPOINTS\nMallItemHost=m.test\n"},
        {"key before any section", "MallItemHost=m.test\n"},
        {"empty key", "[ENDPOINTS]\n=m.test\n"},
        {"not ascii", "[ENDPOINTS]\nMallItemHost=商城\n"},
        {"control character", "[ENDPOINTS]\nMallItemHost=m\x01.test\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh TempHome per case keeps one case's file from reaching the next.
        test::TempHome home;
        home.write("options/endpoints.ini", c.text);
        const EndpointsLoad load = load_endpoints(home.path());
        EXPECT_NE(load.message, "");
        EXPECT_NE(load.message.find("endpoints.ini"), std::string::npos);
        EXPECT_EQ(load.endpoints.MallItemHost, "detail.tmall.com");
    }
}

TEST(Endpoints, UnreadableFileGivesAMessage) {
    test::TempHome home;
    // A folder at the file's path makes reading fail, which is told apart from a missing file:
    // there is a message, yet defaults still apply.
    std::filesystem::create_directories(endpoints_file(home.path()));  // a folder, not a file
    const EndpointsLoad load = load_endpoints(home.path());
    EXPECT_NE(load.message, "");
    EXPECT_EQ(load.endpoints.MarketItemHost, "item.taobao.com");
}

// A relative CaBundle is resolved against the folder holding endpoints.ini, giving
// home/options/extra-ca.pem.
TEST(Endpoints, RelativeCaBundleIsTakenFromTheOptionsFolder) {
    test::TempHome home;
    home.write("options/endpoints.ini", "[TLS]\nCaBundle=extra-ca.pem\n");
    const EndpointsLoad load = load_endpoints(home.path());
    EXPECT_EQ(load.endpoints.CaBundle, (home.path() / "options" / "extra-ca.pem").string());
}

}  // namespace
}  // namespace tovrel::web
