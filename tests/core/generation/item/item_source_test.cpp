/*
 * Tests how an item page is obtained: the app key's last two characters choose one of three
 * sources, and each source builds its request in its own way. Pure functions cover the source
 * choice, the signed item-get body, timestamps, the signed open-platform address and the
 * deciphering of the base address. A fixture then runs FetchItemSource against the market
 * simulator and checks both the answer and the single request recorded for each source. The last
 * test shows that bad credentials or cleared endpoints give an empty page, and that no request is
 * sent when a source has nothing to call.
 */
#include "core/generation/item/item_source.h"

#include <string>

#include <gtest/gtest.h>

#include "core/text/digest.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"
#include "marketsim/item_routes.h"
#include "marketsim/pool_cipher.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kOpenKey = "21000317";
constexpr std::string_view kOpenSecret = "9a1c2ae95e47216b0876d49ddf4cee0e";

// Its first six fields are year, month, day, hour, minute and second, as the timestamp test
// formats them.
const text::LocalTime kMarch1st{2015, 3, 1, 9, 5, 3, 0};

// Builds the open-platform item.get address with no session token, XML format and md5 signing, at
// the fixed time.
std::string signed_item_get(std::string_view key, std::string_view secret,
                            std::string_view item_id) {
    return BuildSignedRequest(
        "gw.example:8080", key, secret, "", "xml", "md5", "taobao.item.get",
        {{"fields", std::string(kItemGetFields)}, {"num_iid", std::string(item_id)}}, kMarch1st);
}

TEST(ItemSourceTest, TheKeysLastTwoCharactersPickTheSource) {
    struct Case {
        const char* key;
        ItemSourceKind kind;
    };
    const Case cases[] = {
        {"21000199", ItemSourceKind::ItemGetService},
        {"21000288", ItemSourceKind::EncipheredAddress},
        {"21000317", ItemSourceKind::OpenPlatform},
        {"21000989", ItemSourceKind::OpenPlatform},  // "9" alone is not "99"
        {"", ItemSourceKind::OpenPlatform},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(item_source_kind(c.key), c.kind);
    }
}

TEST(ItemSourceTest, TheItemGetBodySignsTheIdWithTheSecret) {
    // The body carries the id and a 32-hex-digit value derived from the id and the secret.
    EXPECT_EQ(item_get_body("123", "5f1e0c9a7d3b42e8a6c1f0b9d2e47a31"),
              "_id=123&m=9e62b8d619204e243bfbb8dc6cc0c5e5");
}

TEST(ItemSourceTest, TimestampsHaveTwoDigitParts) {
    // Every part below the year is padded to two digits.
    EXPECT_EQ(api_timestamp(kMarch1st), "2015-03-01 09:05:03");
    EXPECT_EQ(api_timestamp({2016, 12, 31, 23, 59, 58, 0}), "2016-12-31 23:59:58");
    EXPECT_EQ(api_timestamp({2016, 1, 2, 0, 0, 0, 0}), "2016-01-02 00:00:00");
}

TEST(ItemSourceTest, TheSignedAddressListsSortedPairsAsTheyAreAndAnUpperCaseSignature) {
    const std::string fields(kItemGetFields);
    // The signed text is the secret, then each name and value joined in name order with no
    // separators, then the secret again.
    const std::string base = std::string(kOpenSecret) + "app_key21000317" + "fields" + fields +
                             "formatxml" + "methodtaobao.item.get" + "num_iid520000000001" +
                             "sign_methodmd5" + "timestamp2015-03-01 09:05:03" + "v2.0" +
                             std::string(kOpenSecret);
    // Decoding and re-encoding the hex only turns the md5 digest into upper case.
    std::string sign = text::hex_upper(text::hex_decode(text::Md5Hex(base)));
    ASSERT_EQ(sign, "09CC8A031F09270C4B7403E64336D809");
    // The query lists the pairs in the same name order and unescaped, with a space left in the
    // timestamp, and the signature comes last.
    EXPECT_EQ(signed_item_get(kOpenKey, kOpenSecret, "520000000001"),
              "http://gw.example:8080/router/rest?app_key=21000317&fields=" + fields +
                  "&format=xml&method=taobao.item.get&num_iid=520000000001&sign_method=md5&"
                  "timestamp=2015-03-01 09:05:03&v=2.0&sign=" +
                  sign);
}

TEST(ItemSourceTest, SigningDropsEmptyPairsAndFillsDefaults) {
    struct Case {
        const char* name;
        std::string address;
        std::string expected_query;  // "" for an empty address
    };
    const auto build = [](std::string_view key, std::string_view secret, std::string_view token,
                          std::vector<ApiParameter> extra) {
        // Empty format and sign method here show the defaults that get filled in.
        return BuildSignedRequest("gw", key, secret, token, "", "", "m.x", std::move(extra),
                                  kMarch1st);
    };
    const Case cases[] = {
        {"no key", build("", "s", "", {}), ""},
        {"no secret", build("k", "", "", {}), ""},
        {"empty values and names are dropped, defaults filled",
         build("k", "s", "", {{"zeta", "1"}, {"", "x"}, {"empty", ""}, {"alpha", "a b+c"}}),
         "alpha=a b+c&app_key=k&format=xml&method=m.x&sign_method=md5&timestamp=2015-03-01 "
         "09:05:03&v=2.0&zeta=1"},
        {"a user token is signed as session", build("k", "s", "tok", {}),
         "app_key=k&format=xml&method=m.x&session=tok&sign_method=md5&timestamp=2015-03-01 "
         "09:05:03&v=2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected_query.empty()) {
            EXPECT_EQ(c.address, "");
            continue;
        }
        const std::string prefix = "http://gw/router/rest?" + c.expected_query + "&sign=";
        ASSERT_TRUE(c.address.starts_with(prefix)) << c.address;
        // Only the length of the signature is checked here: 32 characters after the prefix.
        EXPECT_EQ(c.address.size(), prefix.size() + 32);
    }
    EXPECT_EQ(signed_item_get(kOpenKey, kOpenSecret, "1").find("session"), std::string::npos);
}

TEST(ItemSourceTest, TheBaseAddressIsDecipheredWithTheEntrysSecret) {
    const std::string secret(marketsim::item_base_credential().app_secret);
    const std::string base = "http://127.0.0.1:8080/item88?id=";
    // Enciphering with the simulator's helper and deciphering with the entry's secret returns the
    // base address unchanged.
    EXPECT_EQ(item_base_address(marketsim::item_base_cipher(base), secret), base);
    EXPECT_EQ(item_base_address("", secret), "");
    // Empty input, undecodable text or an empty secret all give an empty address.
    EXPECT_EQ(item_base_address("ZZ", secret), "");
    EXPECT_EQ(item_base_address(marketsim::item_base_cipher(base), ""), "");
}

// The three sources against the simulator.
class ItemSourceSimTest : public ::testing::Test {
protected:
    // Runs before each test: a simulator that failed to start stops the test, and the item routes
    // are added before any fetch.
    void SetUp() override {
        ASSERT_TRUE(sim.started());
        marketsim::add_item_routes(sim.server);
    }
    std::string fetch(std::string_view id, const marketsim::Credential& c) {
        return FetchItemSource(sim.context(), id, c.app_key, c.app_secret);
    }
    // Returns the first test credential whose key ends with the given text, and the first
    // credential of all when none matches.
    const marketsim::Credential& credential(std::string_view ending) {
        for (const auto& c : marketsim::test_credentials()) {
            if (c.app_key.ends_with(ending))
                return c;
        }
        return marketsim::test_credentials().front();
    }
    test::WebSim sim;
};

TEST_F(ItemSourceSimTest, EachSourceAnswersWithWhatItsServiceServes) {
    const marketsim::SimItem& item = marketsim::sim_items().front();
    const std::string page =
        marketsim::to_gbk(marketsim::item_page_utf8(item, sim.server.https_port()));

    const auto& item_get = credential("99");
    EXPECT_EQ(fetch(item.id, item_get), page);
    // The simulator records every request it serves. Each source is expected to make exactly one,
    // and the records are cleared between sources.
    auto requests = sim.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/item_get");
    // The item-get source posts a body built by item_get_body from the id and the credential's
    // secret.
    EXPECT_EQ(requests[0].body, item_get_body(item.id, item_get.app_secret));

    sim.server.clear_requests();
    EXPECT_EQ(fetch(item.id, credential("88")), page);
    requests = sim.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The enciphered source deciphers its base address and requests that address with the item id
    // appended.
    EXPECT_EQ(requests[0].target, "/item88?id=" + item.id);

    // The open platform answers XML, in which no page marker stands.
    sim.server.clear_requests();
    const std::string xml = fetch(item.id, credential("17"));
    EXPECT_NE(xml.find("<item_get_response>"), std::string::npos) << xml;
    requests = sim.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/router/rest");
    // The open-platform request carries a signature but no session pair, because no user token is
    // passed.
    EXPECT_EQ(requests[0].query.find("session"), std::string::npos);
    EXPECT_NE(requests[0].query.find("&sign="), std::string::npos);
}

TEST_F(ItemSourceSimTest, AWrongSecretOrAMissingServiceGivesNoPage) {
    const std::string id = marketsim::sim_items().front().id;
    const std::string wrong(32, '0');
    // With a wrong secret the item-get source gives an empty page.
    EXPECT_EQ(FetchItemSource(sim.context(), id, credential("99").app_key, wrong), "");
    // Deciphered with the wrong secret the base address is no address.
    EXPECT_EQ(FetchItemSource(sim.context(), id, credential("88").app_key, wrong), "");
    // The open platform still answers with a wrong secret, and its error body is returned as it
    // came rather than emptied.
    EXPECT_NE(
        FetchItemSource(sim.context(), id, credential("17").app_key, wrong).find("error_response"),
        std::string::npos);

    sim.server.clear_requests();
    sim.endpoints.ItemGetService.clear();
    sim.endpoints.ItemBaseCipher.clear();
    EXPECT_EQ(fetch(id, credential("99")), "");
    EXPECT_EQ(fetch(id, credential("88")), "");
    EXPECT_EQ(FetchItemSource(sim.context(), id, "", ""), "");
    EXPECT_TRUE(sim.server.requests().empty());
}

}  // namespace
}  // namespace tovrel::generation
