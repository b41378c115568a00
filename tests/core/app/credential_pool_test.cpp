/*
 * Tests the credential pool from three sides: parse_credential_pool on hand-built replies,
 * update_available against the program's version digits, and run_startup against a simulator
 * serving chosen credentials. entry_text builds one reply piece; pieces are joined by commas.
 * StartupTest replaces the simulator's pool route through serve to control each reply, and
 * shows_a_secret checks that no UI message carries a test credential's secret.
 */
#include "core/web/credential_pool.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/startup.h"
#include "core/app/update_notice.h"
#include "core/settings/settings.h"
#include "core/text/digest.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/routes_pool.h"
#include "support/web_sim.h"

namespace tovrel::app {
namespace {

constexpr std::string_view kKey = "PoolKeyForTests";

// Key and secret are each reversed and joined by a dot, then encrypted with kKey and written as
// uppercase hex: key "12" and secret "ab" give the plain text "21.ba".
std::string entry_text(std::string_view key, std::string_view secret) {
    const std::string plain =
        std::string(key.rbegin(), key.rend()) + "." + std::string(secret.rbegin(), secret.rend());
    return text::hex_upper(text::rc4(kKey, plain));
}

const std::string kSecretA = "0123456789abcdef0123456789abcdef";
const std::string kSecretB = "fedcba9876543210fedcba9876543210";

TEST(CredentialPoolTest, ParsesTheServiceReply) {
    const std::string a = entry_text("21035601", kSecretA);
    const std::string b = entry_text("21035602", kSecretB);
    struct Case {
        const char* name;
        std::string reply;
        std::size_t entries;  // 0: the load fails
    };
    // A reply needs at least two entries, and one bad piece fails it whole. A trailing CRLF is
    // accepted, and so is a repeated entry.
    const Case cases[] = {
        {"two entries are enough", a + "," + b, 2},
        {"a line end after the reply", a + "," + b + "\r\n", 2},
        {"three entries", a + "," + b + "," + a, 3},
        {"one entry fails", a, 0},
        {"an empty reply fails", "", 0},
        {"a piece that is not hex", a + ",XYZ", 0},
        {"a piece without its two parts", a + "," + text::hex_upper(text::rc4(kKey, "nodot")), 0},
        {"an empty piece", a + ",", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pool = web::parse_credential_pool(c.reply, kKey);
        if (c.entries == 0) {
            EXPECT_FALSE(pool.has_value());
            continue;
        }
        ASSERT_TRUE(pool.has_value());
        ASSERT_EQ(pool->size(), c.entries);
        // Every good case starts with a and then b, so only the first two entries are checked.
        EXPECT_EQ(pool->at(0).key, "21035601");
        EXPECT_EQ(pool->at(0).secret, kSecretA);
        EXPECT_EQ(pool->at(1).key, "21035602");
        EXPECT_EQ(pool->at(1).secret, kSecretB);
    }
}

TEST(CredentialPoolTest, UpdateNoticeComparesTheVersionDigits) {
    // version_digits keeps only the digits of the version text: "V3.56" gives "356".
    EXPECT_EQ(version_digits("版本号：V3.56"), "356");
    struct Case {
        const char* key;
        bool notice;
    };
    // Only the first entry's key changes while the second stays the same, so the first key decides
    // the notice. An empty pool counts as an update.
    const Case cases[] = {{"21035601", false}, {"21000199", true}, {"210", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const web::CredentialPool pool({{c.key, kSecretA}, {"21035602", kSecretB}});
        EXPECT_EQ(update_available(pool), c.notice);
    }
    EXPECT_TRUE(update_available(web::CredentialPool{}));
}

class StartupTest : public ::testing::Test {
protected:
    // SetUp installs the simulator's pool route; serve overrides it for a single case.
    void SetUp() override {
        ASSERT_TRUE(sim.started());
        marketsim::add_pool_routes(sim.server);
    }

    // Answers the pool request with these credentials instead of the simulator's own.
    void serve(const std::vector<marketsim::Credential>& credentials) {
        std::string reply;
        for (const auto& credential : credentials) {
            // Commas go only between entries, so one credential gives a reply with no comma and
            // none gives an empty reply.
            reply += (reply.empty() ? "" : ",") +
                     marketsim::pool_entry_text(credential, sim.server.pool_key());
        }
        // The reply is captured by value, so the handler keeps its own copy after serve returns.
        sim.server.on_get(
            std::string(marketsim::kPoolPath),
            [reply](const marketsim::Request&, marketsim::Response& res) { res.set_text(reply); });
    }

    bool shows_a_secret() const {
        // Checks every UI message against every test secret.
        for (const auto& message : sim.ui.messages()) {
            for (const auto& credential : marketsim::test_credentials()) {
                if (message.text.find(credential.app_secret) != std::string::npos) {
                    return true;
                }
            }
        }
        return false;
    }

    test::WebSim sim;
};

TEST_F(StartupTest, LoadsThePoolFromTheMakersService) {
    const auto pool = web::load_credential_pool(sim.context(), sim.endpoints);
    ASSERT_TRUE(pool.has_value());
    const auto expected = marketsim::test_credentials();
    ASSERT_EQ(pool->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pool->at(i).key, expected[i].app_key);
        EXPECT_EQ(pool->at(i).secret, expected[i].app_secret);
    }
    // The simulator stands for the current version's pool: no update notice at start-up.
    EXPECT_FALSE(update_available(*pool));
}

TEST_F(StartupTest, StartUpCases) {
    // Two credentials for the cases. Which one comes first in the reply decides whether the notice
    // appears.
    const marketsim::Credential current{"21035699", "5f1407945381bd33d222ac1ca9a2f24e"};
    const marketsim::Credential older{"21035588", "c83efcce0878d4fbffb5ae15b0948ed9"};
    struct Case {
        const char* name;
        std::vector<marketsim::Credential> served;
        StartupOutcome outcome;
        std::vector<std::string> messages;
        web::PoolFailure failure = web::PoolFailure::None;
    };
    // One entry fails as Unusable and an empty reply as NoReply, each with the reload message.
    // {current, older} starts with no message, while {older, current} gives the update notice
    // once.
    const Case cases[] = {
        {"one entry fails",
         {current},
         StartupOutcome::PoolFailed,
         {"预定信息 加载失败，请重新启动--"},
         web::PoolFailure::Unusable},
        {"an empty reply fails",
         {},
         StartupOutcome::PoolFailed,
         {"预定信息 加载失败，请重新启动--"},
         web::PoolFailure::NoReply},
        {"same version, no notice", {current, older}, StartupOutcome::Ready, {}},
        {"other version, the notice once",
         {older, current},
         StartupOutcome::Ready,
         {"版本已升级，工具开始页右侧有下载链接！"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.served);
        // A new home and UI for each case, so the settings file is made fresh each time and
        // messages do not pile up.
        test::TempHome home;
        test::FakeUi ui;
        const web::WebContext context{sim.cookies, sim.endpoints, nullptr};
        const auto result = run_startup(home.path(), context, ui);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.pool_failure, c.failure);
        // The settings file is made before the pool is asked for.
        EXPECT_TRUE(std::filesystem::is_regular_file(settings::settings_path(home.path())));
        std::vector<std::string> texts;
        for (const auto& message : ui.messages()) {
            EXPECT_EQ(message.title, "提示");
            texts.push_back(message.text);
        }
        EXPECT_EQ(texts, c.messages);
        // The notice flag must be set exactly when a ready start showed a single message.
        EXPECT_EQ(result.update_notice,
                  c.messages.size() == 1 && c.outcome == StartupOutcome::Ready);
        if (c.outcome == StartupOutcome::Ready) {
            // The pool keeps the served order.
            ASSERT_EQ(result.pool.size(), c.served.size());
            EXPECT_EQ(result.pool.at(0).key, c.served.front().app_key);
        }
    }
}

TEST_F(StartupTest, AnUnreachableServiceFails) {
    web::Endpoints endpoints = sim.endpoints;
    // With no address for the service, startup fails as NotConfigured, before any request and
    // without a pool.
    endpoints.MakerService.clear();
    const web::WebContext context{sim.cookies, endpoints, nullptr};
    const auto result = run_startup(sim.home.path(), context, sim.ui);
    EXPECT_EQ(result.outcome, StartupOutcome::PoolFailed);
    EXPECT_EQ(result.pool_failure, web::PoolFailure::NotConfigured);
    EXPECT_TRUE(result.pool.empty());
    EXPECT_FALSE(shows_a_secret());
}

}  // namespace
}  // namespace tovrel::app
