/*
 * Runs generate for one item while the simulator's gateway blocks it, and checks that the command
 * pauses, names where the check is, and finishes once the check is passed. SetUp starts the
 * simulator with login, item and gateway routes, giving the gateway a ModernBlockSwitch that the
 * test also holds. It writes endpoints and options, and puts a single row for kShellItem into
 * rows. For each block form the test arms the switch and hands the CLI a CheckThenEnter stream as
 * input. On the first read, that stream's callback takes the pause address from the output printed
 * so far, then either fetches it with a fresh cookie store or turns the block off. After that the
 * stream yields one newline.
 */
#include <functional>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "core/web/cookie_store.h"
#include "core/web/endpoints.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"
#include "marketsim/gateway_routes.h"
#include "marketsim/item_routes.h"
#include "marketsim/login_routes.h"
#include "marketsim/modern_catalog.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

// SetUp asserts that the modern catalogue holds an item with this id.
constexpr std::string_view kShellItem = "985000000004";
// Prefix of the pause line. named_address takes the address after it, up to the next space.
constexpr std::string_view kCheckAt = "the marketplace asks for a check at ";

// The input of a person who passes the check and then presses Enter: the first read does the
// check.
class CheckThenEnter : public std::streambuf {
public:
    explicit CheckThenEnter(std::function<void()> check) : m_check(std::move(check)) {}

protected:
    // The callback runs once, on the first read, so it sees everything the CLI printed before
    // asking for input. The buffer then holds a single newline, and the next underflow finds it
    // used up and returns eof.
    int_type underflow() override {
        if (!m_read) {
            m_read = true;
            m_check();
            setg(m_typed.data(), m_typed.data(), m_typed.data() + m_typed.size());
        }
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

private:
    std::function<void()> m_check;
    std::string m_typed = "\n";
    bool m_read = false;
};

// The address a pause line names ("" when none).
std::string named_address(const std::string& out) {
    const std::size_t at = out.find(kCheckAt);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + kCheckAt.size();
    // If no space follows, find returns npos and substr takes the rest of the output.
    return out.substr(from, out.find(' ', from) - from);
}

// generate against the simulator while today's answers are blocked until the check is passed.
class CliGenerateVerificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        marketsim::add_pool_routes(server, marketsim::PoolEntries::PageSources);
        marketsim::add_login_routes(server);
        std::string error;
        ASSERT_TRUE(server.start(0, 0, &error)) << error;
        marketsim::add_item_routes(server);
        // The gateway routes share block with the test, which arms it and clears it for each case.
        marketsim::add_gateway_routes(server, block);
        ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
        home.write("options/options.ini",
                   text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\n[SAVE]\r\ntype=5\r\n"));
        const marketsim::ModernSimItem* item = marketsim::find_modern_item(kShellItem);
        ASSERT_NE(item, nullptr);
        // A single row: the catalogue title, a fixed price, an address built from the id, and the
        // id.
        rows.push_back({item->title, "268", "http://item/" + item->id, item->id});
    }

    marketsim::Server server;
    std::shared_ptr<marketsim::ModernBlockSwitch> block =
        std::make_shared<marketsim::ModernBlockSwitch>();
    test::TempHome home;
    std::vector<itemlist::ItemRow> rows;
};

// Each block form pauses the command line; the pause names the check's address, passing the
// check there and pressing Enter asks the item again, and the item is written.
TEST_F(CliGenerateVerificationTest, ThePauseNamesTheCheckAndTheItemIsWrittenAfterIt) {
    struct Case {
        marketsim::ModernBlock form;
        const char* page;
        const char* address_part;  // "" for none: the login page
    };
    const Case cases[] = {
        {marketsim::ModernBlock::DenyObject, "防机器人页", "/markets/bx/deny_h5"},
        {marketsim::ModernBlock::UserValidate, "验证页", "/punish/"},
        {marketsim::ModernBlock::CaptchaPage, "防机器人页", "_____tmd_____/punish?x5secdata="},
        {marketsim::ModernBlock::SessionExpired, "登录页", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + std::string(" ") + c.address_part);
        // The list file is rewritten for every case, because a run that copies the item leaves 0
        // rows in it.
        const auto list_file = home.write("items.txt", itemlist::format_list_file(rows));
        block->block_next(c.form, -1);
        std::ostringstream out;
        std::ostringstream err;
        std::string visited;
        CheckThenEnter input([&] {
            visited = named_address(out.str());
            // No address on the pause line is the login page case. Turning the block off stands in
            // for a login done elsewhere.
            if (visited.empty()) {
                block->off();  // a login elsewhere
                return;
            }
            // The person opens the named page, which passes the check.
            web::CookieStore store;
            const web::EndpointsLoad load = web::load_endpoints(home.path());
            // Fetching the named address through the simulator's written endpoints is what passes
            // the check. The response itself is not inspected.
            web::fetch({store, load.endpoints}, web::HttpFetchTimedRequest(visited));
        });
        std::istream in(&input);
        // The stream and flag at the end give the CLI its input, so the callback fires at the
        // CLI's first read of in.
        const CliEnvironment env{out, err, home.path() / "bin", std::nullopt, nullptr, &in, true};
        const int code =
            RunCli({"--home", home.path().string(), "generate", "--list-file", list_file.string(),
                    "--out", (home.path() / ("pkg" + std::to_string(++n))).string()},
                   env);
        EXPECT_EQ(code, kExitDone) << err.str();
        EXPECT_NE(out.str().find("got a " + std::string(c.page)), std::string::npos) << out.str();
        if (*c.address_part == '\0') {
            EXPECT_EQ(visited, "");
        } else {
            // Every named check address is expected on the simulator's login host.
            EXPECT_TRUE(visited.starts_with("https://login.shop.localhost:")) << visited;
            EXPECT_NE(visited.find(c.address_part), std::string::npos) << visited;
        }
        EXPECT_NE(out.str().find("copied 1 of 1 item, 0 failed; 0 rows left"), std::string::npos)
            << out.str();
        // Cleared again in case the callback fetched a page rather than switching the block off.
        block->off();
    }
}

}  // namespace
}  // namespace tovrel::cli
