/*
 * Checks how generate behaves when item pages start answering with a login page, depending on
 * --on-login, whether the input is a terminal, and what is typed. The fixture starts a simulator
 * with login and block routes and writes a list of up to six served demo items. Each case removes
 * the cookie file, rewrites the list, arms the BlockSwitch to serve the login page after two
 * pages, and runs the command with a LoginThenType stream as input. That stream writes the login
 * cookie on its first read, before any typed text reaches the command, and read() reports
 * afterwards whether input was read at all. A second test checks that an unknown --on-login value
 * is a usage error.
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
#include "core/platform/run_paths.h"
#include "core/text/codepage.h"
#include "core/web/cookie_store.h"
#include "marketsim/block_routes.h"
#include "marketsim/demo_items.h"
#include "marketsim/item_routes.h"
#include "marketsim/login_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

// Number of list rows, and the "6 of 6" that a completed run must report.
constexpr std::size_t kRows = 6;

// The input of a person who logs in and then types a line: the first read does the login.
class LoginThenType : public std::streambuf {
public:
    // login runs on the first read, and typed becomes the only text the stream ever yields.
    LoginThenType(std::function<void()> login, std::string typed)
        : m_login(std::move(login)), m_typed(std::move(typed)) {}

    bool read() const { return m_read; }

protected:
    // On the first underflow, the callback runs and the get area is pointed at the typed text.
    // Later underflows return eof once that text is used up. With empty typed text, the first read
    // already returns eof, yet the login has happened and read() is true.
    int_type underflow() override {
        if (!m_read) {
            m_read = true;
            m_login();
            // The get area points into m_typed, so the text must stay unchanged for as long as the
            // stream is read.
            setg(m_typed.data(), m_typed.data(), m_typed.data() + m_typed.size());
        }
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

private:
    std::function<void()> m_login;
    std::string m_typed;
    bool m_read = false;
};

// generate against the simulator while its item pages answer a login page after the first two,
// until a login.
class CliGenerateLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        marketsim::add_pool_routes(server, marketsim::PoolEntries::PageSources);
        marketsim::add_login_routes(server);
        std::string error;
        ASSERT_TRUE(server.start(0, 0, &error)) << error;
        marketsim::add_item_routes(server);
        marketsim::add_block_routes(server, block);
        ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
        home.write("options/options.ini",
                   text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\n[SAVE]\r\ntype=5\r\n"));
        for (const auto& d : marketsim::demo_items()) {
            // Only Served items are taken, stopping at kRows, so no row fails for reasons of its
            // own.
            if (d.fate == marketsim::DemoFate::Served && rows.size() < kRows)
                rows.push_back(
                    {d.listing_title, d.item.price, "http://item/" + d.item.id, d.item.id});
        }
        list_file = home.write("items.txt", itemlist::format_list_file(rows));
    }

    // What the desktop program's login window leaves behind: the login cookie in the run
    // directory's cookie file.
    void log_in() {
        // The cookie file sits at the path RunPaths derives from the home, where the CLI run will
        // find it.
        web::CookieStore store(platform::RunPaths(home.path()).cookies_file());
        // The cookie is scoped to the simulator's HTTP base address and the whole path, and lasts
        // one day.
        store.set_from_header(server.http_base_url() + "/",
                              std::string(marketsim::kLoginCookieName) + "=" +
                                  std::string(marketsim::kLoginCookieValue) +
                                  "; Path=/; Max-Age=86400");
        // Written to disk now, while the command is still waiting on its input.
        store.flush();
    }

    marketsim::Server server;
    std::shared_ptr<marketsim::BlockSwitch> block = std::make_shared<marketsim::BlockSwitch>();
    test::TempHome home;
    std::vector<itemlist::ItemRow> rows;
    std::filesystem::path list_file;
};

TEST_F(CliGenerateLoginTest, ALoginPageWaitsForEnterOrStops) {
    struct Case {
        const char* name;
        const char* option;  // "" for none
        bool terminal;
        const char* typed;  // null: no input at all
        bool all_copied;
        bool input_read;
        const char* said;
    };
    // all_copied means every row was finished and the list emptied. input_read is the expected
    // value of read(), and said is text the log must contain.
    const Case cases[] = {
        {"Enter after a login on a terminal", "", true, "\n", true, true, "press Enter to go on"},
        {"--on-login wait without a terminal", "wait", false, "\n", true, true, "press Enter"},
        {"no terminal: stop", "", false, nullptr, false, false, "not waiting for a login"},
        {"--on-login stop on a terminal", "stop", true, "\n", false, false, "not waiting"},
        {"the input ends", "", true, "", false, true, "stopping at the login page"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts logged out, so the login page appears again.
        std::filesystem::remove(platform::RunPaths(home.path()).cookies_file());
        list_file = home.write("items.txt", itemlist::format_list_file(rows));
        // Re-armed for every case, so each run gets two pages before the login page.
        block->block_until_login(marketsim::BlockPage::Login, 2);
        LoginThenType input([this] { log_in(); }, c.typed != nullptr ? c.typed : "");
        std::istream in(&input);
        std::ostringstream out;
        std::ostringstream err;
        // A case with null typed gets no input stream at all; terminal says whether the input
        // counts as a terminal.
        const CliEnvironment env{out,          err,     home.path() / "bin",
                                 std::nullopt, nullptr, c.typed != nullptr ? &in : nullptr,
                                 c.terminal};
        std::vector<std::string> args = {"--home",
                                         home.path().string(),
                                         "generate",
                                         "--list-file",
                                         list_file.string(),
                                         "--out",
                                         (home.path() / ("pkg" + std::to_string(++n))).string()};
        // An empty option adds no --on-login flag.
        if (*c.option != '\0') {
            args.push_back("--on-login");
            args.push_back(c.option);
        }
        const int code = RunCli(args, env);

        // The run ends as done even when it stops at the login page.
        EXPECT_EQ(code, kExitDone) << err.str();
        EXPECT_NE(out.str().find("got a 登录页"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
        EXPECT_EQ(input.read(), c.input_read);
        const auto left = itemlist::parse_list_file(test::read_file(list_file));
        if (c.all_copied) {
            EXPECT_NE(out.str().find("copied 6 of 6 items, 0 failed; 0 rows left"),
                      std::string::npos)
                << out.str();
            EXPECT_TRUE(left.empty());
        } else {
            // At most the two items served before the login page were finished.
            EXPECT_GE(left.size(), kRows - 2);
            // Either stop message is accepted, depending on whether the run refused to wait or
            // found its input ended.
            const bool said_why =
                out.str().find("无法在这里登录或验证，采集停止") != std::string::npos ||
                out.str().find("stopping at the login page") != std::string::npos;
            EXPECT_TRUE(said_why) << out.str();
        }
    }
}

TEST_F(CliGenerateLoginTest, AnUnknownLoginAnswerIsAUsageError) {
    std::ostringstream out;
    std::ostringstream err;
    const CliEnvironment env{out, err, home.path() / "bin", std::nullopt, nullptr};
    // The command line has no --out, and the run must end as a usage error.
    EXPECT_EQ(RunCli({"--home", home.path().string(), "generate", "--list-file", list_file.string(),
                      "--on-login", "maybe"},
                     env),
              kExitUsage);
    // The error text names the two values --on-login accepts.
    EXPECT_NE(err.str().find("--on-login takes wait or stop"), std::string::npos);
}

}  // namespace
}  // namespace tovrel::cli
