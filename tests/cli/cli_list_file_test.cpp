/*
 * Checks the list file's round trip through add and generate, on a simulator serving only pool and
 * shop routes. The fixture starts the server, writes the endpoints into a temporary home and
 * points list_file at items.txt. run prepends --home and goes through test::run_cli, add prepends
 * the add command and the list file, and generate writes to out/p. Since no item pages are served,
 * generate fails every item, so a test can compare the list file before and after the run. The
 * tests check that rows survive unchanged, unreadable lines move to a .unread file, UTF-8 input
 * comes back in GBK, odd titles are cleaned on add, page ranges limit shop listings, and help is
 * per command.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "cli/cli_run.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "marketsim/shop_pages.h"
#include "marketsim/shop_routes.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

using itemlist::ItemRow;
using namespace std::string_literals;

// The list file through add and generate on the simulator: what goes in comes back out.
class CliListFileTest : public ::testing::Test {
protected:
    // Only pool and shop routes are registered, so item requests find no pages.
    void SetUp() override {
        marketsim::add_pool_routes(server);
        marketsim::add_shop_routes(server);
        std::string error;
        ASSERT_TRUE(server.start(0, 0, &error)) << error;
        ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
        // The out folder is made ahead of time, and generate writes its package under out/p.
        std::filesystem::create_directories(home.path() / "out");
        list_file = home.path() / "items.txt";
    }

    using Result = test::CliRun;

    Result run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", home.path().string()});
        return test::run_cli(args, home.path());
    }

    // The items have no item pages here: each fails, and every row stays in the list.
    Result generate() {
        return run({"generate", "--list-file", list_file.string(), "--out",
                    (home.path() / "out" / "p").string()});
    }

    Result add(std::vector<std::string> args) {
        args.insert(args.begin(), {"add", "--list-file", list_file.string()});
        return run(std::move(args));
    }

    // Unreadable lines of the list file are appended to this file, whose name is taken from the
    // list file.
    std::string unread_file() const { return list_file.string() + ".unread"; }

    marketsim::Server server;
    test::TempHome home;
    std::filesystem::path list_file;
};

// The rows every test expects back. The second row has an empty price.
const std::vector<ItemRow> kRows = {
    {"宝贝一", "12.50", "http://item.example/1", "520000000001"},
    {"宝贝二", "", "http://item.example/2", "520000000002"},
    {"宝贝三", "8", "http://item.example/3", "520000000003"},
};

TEST_F(CliListFileTest, GenerateKeepsEveryLineOfTheListFile) {
    // A NUL in the second title, two lines that are not rows, no line break at the end.
    const std::string gbk = text::Utf8ToGbk(
        "宝贝一||520000000001||12.50||http://item.example/1\r\n"
        "坏行 没有分隔符\r\n");
    // This line is assembled from raw bytes so it can contain a NUL. The s suffix builds a
    // std::string from the full literal, so the bytes after the NUL are kept.
    const std::string bytes =
        gbk + "\xB1\xA6\0\xB1\xB4\xB6\xFE||520000000002||||http://item.example/2\r\n"s +
        "x||1||2\n" + text::Utf8ToGbk("宝贝三||520000000003||8||http://item.example/3");
    home.write("items.txt", bytes);
    // A .unread file that already exists is appended to. Its last line, which has no break, gets
    // CRLF before the new lines.
    home.write("items.txt.unread", "earlier line");

    const Result r = generate();
    EXPECT_EQ(r.code, kExitDone) << r.err;
    std::vector<ItemRow> expected = kRows;
    // The title is cut at the NUL, so the row keeps only the text before it.
    expected[1].title = "宝";
    EXPECT_EQ(test::read_file(list_file), itemlist::format_list_file(expected));
    EXPECT_EQ(test::read_file(unread_file()),
              "earlier line\r\n" + text::Utf8ToGbk("坏行 没有分隔符\r\n") + "x||1||2\n");
    EXPECT_NE(r.out.find(" 宝贝列表文件中有 2 行无法读取，已跳过！\n"), std::string::npos) << r.out;
    // The skip notice appears on both streams, and only err also says where the lines went.
    EXPECT_NE(r.err.find("信息： 宝贝列表文件中有 2 行无法读取，已跳过！\n"), std::string::npos);
    EXPECT_NE(r.err.find("tovrel-cli: 2 lines of " + list_file.string() +
                         " that could not be read were appended to " + unread_file() + "\n"),
              std::string::npos)
        << r.err;

    // Nothing left to keep: the file of unread lines stays as it is.
    EXPECT_EQ(generate().code, kExitDone);
    // The second run finds no bad lines, so the .unread file is left untouched.
    EXPECT_EQ(test::read_file(list_file), itemlist::format_list_file(expected));
    EXPECT_EQ(test::read_file(unread_file()),
              "earlier line\r\n" + text::Utf8ToGbk("坏行 没有分隔符\r\n") + "x||1||2\n");
}

TEST_F(CliListFileTest, AUtf8ListFileIsWrittenBackInGbk) {
    const std::string utf8 =
        "宝贝一||520000000001||12.50||http://item.example/1\r\n"
        "宝贝二||520000000002||||http://item.example/2\r\n"
        "宝贝三||520000000003||8||http://item.example/3\r\n";
    // The same text is tried with and without the UTF-8 byte order mark, and both must be read as
    // UTF-8.
    for (const std::string& bytes : {"\xEF\xBB\xBF" + utf8, utf8}) {
        SCOPED_TRACE(bytes.starts_with("\xEF") ? "with a byte order mark" : "without one");
        home.write("items.txt", bytes);
        const Result r = generate();
        EXPECT_EQ(r.code, kExitDone) << r.err;
        EXPECT_EQ(test::read_file(list_file), itemlist::format_list_file(kRows));
        EXPECT_NE(r.err.find("read as UTF-8 and is written back in GBK"), std::string::npos);
        // All rows parse, so no .unread file is created.
        EXPECT_FALSE(std::filesystem::exists(unread_file()));
    }
}

TEST_F(CliListFileTest, AddWritesATitleThatReadsBackAndSaysWhatItAdded) {
    const std::string id = "530000000099";
    // The title contains the list separator ||, a CRLF and a trailing '|', none of which may reach
    // the file raw.
    const std::string title = "上衣||特价\r\n包邮|";
    server.on_get("/odd-title", [&](const marketsim::Request&, marketsim::Response& res) {
        res.set_text(marketsim::utf8_to_gbk_bytes(marketsim::single_item_html(
                         id, marketsim::ItemIdForm::DoubleQuoted, 1, title)),
                     "text/html; charset=gbk");
    });
    const ItemRow kept{"已有宝贝", "9.00", "http://x/1", "1"};
    home.write("items.txt", itemlist::format_list_file({kept}));
    const std::string address = server.http_base_url() + "/odd-title";

    const Result r = add({"--mode", "item", address});
    EXPECT_EQ(r.code, kExitDone) << r.err;
    // Traced from the title: '||' becomes '|', the CRLF becomes one space and the trailing '|' is
    // dropped. The price is empty and the address is the one given.
    const ItemRow added{"上衣|特价 包邮", "", address, id};
    EXPECT_EQ(itemlist::parse_list_file(test::read_file(list_file)),
              (std::vector<ItemRow>{kept, added}));
    // The summary counts the rows added and the total, including the row that was already there.
    EXPECT_TRUE(r.out.ends_with("added " + id + " 上衣|特价 包邮\n1 row added; " +
                                list_file.string() + " holds 2 rows\n"))
        << r.out;

    // A generate over the list keeps the row.
    EXPECT_EQ(generate().code, kExitDone);
    EXPECT_EQ(itemlist::parse_list_file(test::read_file(list_file)),
              (std::vector<ItemRow>{kept, added}));
}

// Each case lists shop p3 over a page range. Ranges that reach outside the listing fail with a
// usage error and leave no rows.
TEST_F(CliListFileTest, PagesApplyToEveryListing) {
    struct Case {
        const char* name;
        const char* pages;
        int code;
        std::size_t rows;
        const char* err;
    };
    const Case cases[] = {
        {"one page of three", "2-2", kExitDone, 1, nullptr},
        {"two pages of three", "2-3", kExitDone, 2, nullptr},
        {"a page outside the listing", "3-3", kExitNotDone, 0,
         "待列出宝贝数量太多！ 起始页或结束页输入有误！请修改！\n"},
        {"past the end", "2-4", kExitNotDone, 0,
         "待列出宝贝数量太多！ 起始页或结束页输入有误！请修改！\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed so each case's row count reflects that case alone.
        std::filesystem::remove(list_file);
        const Result r =
            add({"--mode", "shop", "--pages", c.pages, marketsim::shop_home_address(server, "p3")});
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(itemlist::parse_list_file(test::read_file(list_file)).size(), c.rows);
        if (c.err != nullptr) {
            EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
        }
    }
}

TEST_F(CliListFileTest, EachCommandHasItsOwnHelp) {
    const std::string add_usage = "tovrel-cli [--home DIR] add --mode item|list|shop";
    const std::string generate_usage = "tovrel-cli [--home DIR] generate --list-file FILE";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // These are references into add_usage and generate_usage, which outlive cases.
        const std::string& shown;
        const std::string& hidden;
    };
    const Case cases[] = {
        {"add --help", {"add", "--help"}, add_usage, generate_usage},
        {"add -h among its options", {"add", "--mode", "item", "-h"}, add_usage, generate_usage},
        {"generate --help", {"generate", "--help"}, generate_usage, add_usage},
        {"help generate", {"help", "generate"}, generate_usage, add_usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.args);
        EXPECT_EQ(r.code, kExitDone) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(c.hidden), std::string::npos) << r.out;
    }
    // A help topic that names no command is a usage error.
    EXPECT_EQ(run({"help", "bogus"}).code, kExitUsage);
    // None of the help cases sent a request to the simulator.
    EXPECT_TRUE(server.requests().empty()) << "help reaches no service";
}

}  // namespace
}  // namespace tovrel::cli
