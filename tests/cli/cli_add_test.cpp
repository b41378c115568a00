/*
 * Runs the command line's add command against a local simulated market server. Each test checks
 * exit codes, the rows written to a list file in a temporary home, and the printed texts. The
 * cases cover whole shops, items, categories, page ranges, duplicates, several addresses and
 * address files, plus usage errors caught before any request.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/add_command.h"
#include "cli/cli_app.h"
#include "cli/cli_run.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "marketsim/shop_routes.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

class CliAddTest : public ::testing::Test {
protected:
    // Each test gets a fresh server with pool and shop routes, and its endpoints are written into
    // the temporary home so that a run given that home reaches it; a failed start stops the test.
    void SetUp() override {
        marketsim::add_pool_routes(server);
        marketsim::add_shop_routes(server);
        std::string error;
        ASSERT_TRUE(server.start(0, 0, &error)) << error;
        ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
        list_file = home.path() / "items.txt";
    }

    using Result = test::CliRun;

    // Builds the add arguments with extras after the list file and the address last:
    // add_args("shop", "a", {"--pages", "12"}) ends with --list-file FILE --pages 12 a.
    std::vector<std::string> add_args(std::string mode, std::string address,
                                      std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--home",          home.path().string(), "add",
                                         "--mode",          std::move(mode),      "--list-file",
                                         list_file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(std::move(address));
        return args;
    }

    Result run(const std::vector<std::string>& args) { return test::run_cli(args, home.path()); }

    // Runs the add command directly with a terminal stream (or none).
    Result run_with_terminal(const std::vector<std::string>& args, std::istream* terminal) {
        std::ostringstream out;
        std::ostringstream err;
        const CliEnvironment env{out, err, home.path() / "bin", std::nullopt, nullptr};
        // Skipping three arguments drops --home, its path and add, leaving only the add command's
        // own arguments; this holds only for lists built like add_args.
        const CommandContext context{home.path(), env, {args.begin() + 3, args.end()}};
        Result result;
        // A null terminal means nothing can be asked, as PageRangeMessages uses it.
        result.code = RunAddCommandWith(context, terminal);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    // Re-reads and parses the list file on each call, so counts reflect the latest run.
    std::vector<itemlist::ItemRow> list_rows() {
        return itemlist::parse_list_file(test::read_file(list_file));
    }

    std::string shop(std::string_view label) const {
        return marketsim::shop_home_address(server, label);
    }

    marketsim::Server server;
    test::TempHome home;
    std::filesystem::path list_file;
};

TEST_F(CliAddTest, AddsAWholeShopToTheListFile) {
    // An existing row must survive the add and stay first, so the shop's rows are appended after
    // it.
    const itemlist::ItemRow kept{"已有宝贝", "9.00", "http://x/1", "1"};
    home.write("items.txt", itemlist::format_list_file({kept}));

    const Result r = run(add_args("shop", shop("tpl")));
    EXPECT_EQ(r.code, kExitDone) << r.err;
    const auto rows = list_rows();
    // One kept row plus the 35 rows the tpl shop yields.
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_EQ(rows.front(), kept);
    EXPECT_EQ(rows.back().id, "610000000703");
    EXPECT_NE(r.out.find("  宝贝下载完成 【共提取了：  36  个宝贝】\n"), std::string::npos);
}

TEST_F(CliAddTest, ModesAndExitStatus) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::size_t rows;
    };
    // An item page whose query has title=0 adds nothing and ends not done.
    const std::string item = server.http_base_url() + std::string(marketsim::kSingleItemPath);
    const Case cases[] = {
        {"one item", add_args("item", item + "?id=530000000077&form=2&title=1"), kExitDone, 1},
        {"an item page without title", add_args("item", item + "?id=5&form=1&title=0"),
         kExitNotDone, 0},
        {"a category", add_args("list", shop("cat") + "search.htm?search=y&catId=202&x"), kExitDone,
         2},
        {"a shop without items", add_args("shop", shop("noinfo")), kExitNotDone, 0},
        {"a page range", add_args("shop", shop("p50"), {"--pages", "10-12"}), kExitDone, 3},
        {"a refused page range", add_args("shop", shop("p50"), {"--pages", "50-50"}), kExitNotDone,
         0},
        {"no mode",
         {"--home", home.path().string(), "add", "--list-file", "f", "a"},
         kExitUsage,
         0},
        {"unknown mode", add_args("page", "a"), kExitUsage, 0},
        {"no address",
         {"--home", home.path().string(), "add", "--mode", "item", "--list-file", "f"},
         kExitUsage,
         0},
        {"pages without a dash", add_args("shop", "a", {"--pages", "12"}), kExitUsage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case so its rows are counted alone; the existence check then shows
        // that a run adding nothing leaves no file.
        std::filesystem::remove(list_file);
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(list_rows().size(), c.rows);
        EXPECT_EQ(std::filesystem::exists(list_file), c.rows > 0);
    }
}

TEST_F(CliAddTest, PageRangeMessages) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        const char* err;
    };
    // Each range on the p50 shop is refused with its own text: 1-37 spans more than 35 pages,
    // 51-51 lies past the listing, and with no range and no terminal the prompt itself is the last
    // error line.
    const Case cases[] = {
        {"interval too wide",
         {"--pages", "1-37"},
         "待列出宝贝数量太多！ 超始页大于结束页或间隔大于35页！请修改！\n"},
        {"page past the listing",
         {"--pages", "51-51"},
         "待列出宝贝数量太多！ 起始页或结束页输入有误！请修改！\n"},
        {"no terminal",
         {},
         "待列出宝贝数量太多！ 一次性列出宝贝太多有可能引起淘宝锁定IP！请输入本次列出的宝贝的"
         "起始和结尾页码！建议间隔不超过35页！\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run_with_terminal(add_args("shop", shop("p50"), c.extra), nullptr);
        EXPECT_EQ(r.code, kExitNotDone);
        // Start-up may show the maker's notice first.
        EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
    }
}

TEST_F(CliAddTest, AsksOnATerminalUntilARangePasses) {
    // Answers come in start and end pairs: 50 and 50 are refused and asked again, then 1 and 2
    // pass and add two rows.
    std::istringstream terminal("50\n50\n1\n2\n");
    const Result r = run_with_terminal(add_args("shop", shop("p50")), &terminal);
    EXPECT_EQ(r.code, kExitDone) << r.err;
    EXPECT_NE(r.err.find("起始页或结束页输入有误！请修改！"), std::string::npos);
    EXPECT_EQ(list_rows().size(), 2u);

    // Input ends after one answer, and the run ends not done.
    std::istringstream ended("1\n");
    std::filesystem::remove(list_file);
    EXPECT_EQ(run_with_terminal(add_args("shop", shop("p50")), &ended).code, kExitNotDone);
}

TEST_F(CliAddTest, SharedTextAndBareIdsAddTheItem) {
    const std::string host = "127.0.0.1:" + std::to_string(server.http_port());
    // The link sits inside other words and a code, and the add still finds an item through it.
    const std::string shared =
        "【淘宝】http://" + host + "/h.SimPage1?tk=Zx9 CZ0001 「宝贝标题」 点击链接直接打开";
    EXPECT_EQ(run(add_args("item", shared)).code, kExitDone);
    const Result r = run(add_args("item", "530000000702"));
    EXPECT_EQ(r.code, kExitDone) << r.err;
    EXPECT_NE(r.out.find("added 530000000702 单品测试宝贝 530000000702\n"), std::string::npos);
    // The shared link ends up as item 530000000701 and the bare id as 530000000702, both with an
    // empty price and an item.htm address on the simulated host.
    const std::vector<itemlist::ItemRow> expected = {
        {"单品测试宝贝 530000000701", "", "http://" + host + "/item.htm?id=530000000701",
         "530000000701"},
        {"单品测试宝贝 530000000702", "", "http://" + host + "/item.htm?id=530000000702",
         "530000000702"},
    };
    EXPECT_EQ(list_rows(), expected);
}

TEST_F(CliAddTest, DuplicatesAreSkippedWhenAsked) {
    const std::string file = list_file.string();
    // Pages 1 and 2 of p3 put two rows in the list first.
    ASSERT_EQ(run(add_args("shop", shop("p3"), {"--pages", "1-2"})).code, kExitDone);

    // The whole shop's three items then meet the two already listed: one is added, two are
    // skipped, and three are held.
    Result r = run(add_args("shop", shop("p3"), {"--duplicates", "skip"}));
    EXPECT_EQ(r.code, kExitDone) << r.err;
    EXPECT_NE(r.out.find("  已跳过 2 个列表中已有的重复宝贝！\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 row added; 2 duplicates skipped; " + file + " holds 3 rows\n"),
              std::string::npos)
        << r.out;

    r = run(add_args("item", "620000003002", {"--duplicates", "skip"}));
    // Adding nothing counts as not done and leaves the file unchanged.
    EXPECT_EQ(r.code, kExitNotDone);
    EXPECT_NE(r.out.find("0 rows added; 1 duplicate skipped; " + file + " unchanged\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(list_rows().size(), 3u);

    // Keep, the default, adds the same item again.
    EXPECT_EQ(run(add_args("item", "620000003002", {"--duplicates", "keep"})).code, kExitDone);
    EXPECT_EQ(run(add_args("item", "620000003002")).code, kExitDone);
    // Keep and the default each append the item again: 3 + 2 = 5 rows.
    EXPECT_EQ(list_rows().size(), 5u);
    // The value no is refused as a usage error.
    EXPECT_EQ(run(add_args("item", "620000003002", {"--duplicates", "no"})).code, kExitUsage);
}

TEST_F(CliAddTest, ManyItemAddressesAtOnce) {
    const std::string host = "127.0.0.1:" + std::to_string(server.http_port());
    // One shared link, a line with no item, an empty line and a bare id, with CRLF endings; only
    // the text-only line counts as unrecognised, not the empty one.
    const std::string lines = "【淘宝】http://" + host +
                              "/h.SimPage1?tk=Zx9 「宝贝标题」 点击链接直接打开\r\n"
                              "没有宝贝的一行\r\n\r\n530000000952\r\n";
    // The same lines, stored as GBK and as UTF-8 behind a byte order mark, must read alike.
    const std::string gbk = home.write("gbk.txt", text::Utf8ToGbk(lines)).string();
    const std::string bom = home.write("bom.txt", "\xEF\xBB\xBF" + lines).string();
    const std::string named = "  地址输入不正确，未识别到宝贝：没有宝贝的一行\n";
    struct Case {
        const char* name;
        std::vector<std::string> extra;  // after --list-file FILE
        std::vector<std::string> ids;
        std::vector<std::string> printed;
    };
    // In the last case 530000000952 comes first from the argument, so the file's copy is the one
    // skipped, leaving 952 then 701.
    const Case cases[] = {
        {"several arguments",
         {"530000000951", "http://" + host + "/item.htm?id=530000000953"},
         {"530000000951", "530000000953"},
         {"  宝贝添加完成 【共添加了：  2  个宝贝，跳过重复：  0  个，未识别：  0  处】\n",
          "added 530000000953 单品测试宝贝 530000000953\n", "2 rows added; "}},
        {"a GBK file",
         {"--from-file", gbk},
         {"530000000701", "530000000952"},
         {named, "  宝贝添加完成 【共添加了：  2  个宝贝，跳过重复：  0  个，未识别：  1  处】\n"}},
        {"a UTF-8 file with a byte order mark",
         {"--from-file", bom},
         {"530000000701", "530000000952"},
         {named, "  宝贝添加完成 【共添加了：  2  个宝贝，跳过重复：  0  个，未识别：  1  处】\n"}},
        {"an argument, then the file, duplicates skipped",
         {"--duplicates", "skip", "530000000952", "--from-file", bom},
         {"530000000952", "530000000701"},
         {named, "  宝贝添加完成 【共添加了：  2  个宝贝，跳过重复：  1  个，未识别：  1  处】\n",
          "2 rows added; 1 duplicate skipped; "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(list_file);
        std::vector<std::string> args = {
            "--home",      home.path().string(), "add", "--mode", "item",
            "--list-file", list_file.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result r = run(args);
        EXPECT_EQ(r.code, kExitDone) << r.err;
        std::vector<std::string> ids;
        for (const itemlist::ItemRow& row : list_rows())
            ids.push_back(row.id);
        EXPECT_EQ(ids, c.ids);
        for (const std::string& text : c.printed)
            EXPECT_NE(r.out.find(text), std::string::npos) << text << "\nin:\n" << r.out;
    }
}

TEST_F(CliAddTest, ManyAddressesOnlyInItemMode) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* err;
    };
    // Names a file that is never created.
    const std::string missing = (home.path() / "none.txt").string();
    const std::vector<std::string> common = {"--home", home.path().string(), "add", "--list-file",
                                             list_file.string()};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = common;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // Mode and address checks come before the file is read: a missing file in shop mode is a usage
    // error, while in item mode it is a read failure that ends not done.
    const Case cases[] = {
        {"a file in shop mode", with({"--mode", "shop", "--from-file", missing, shop("p3")}),
         kExitUsage, "--from-file is for --mode item"},
        {"two shops", with({"--mode", "shop", shop("p3"), shop("cat")}), kExitUsage,
         "only one ADDRESS may be given"},
        {"neither address nor file", with({"--mode", "item"}), kExitUsage, "ADDRESS is required"},
        {"a file that cannot be read", with({"--mode", "item", "--from-file", missing}),
         kExitNotDone, "cannot read the addresses of"},
        {"a file of blank lines",
         with({"--mode", "item", "--from-file", home.write("blank.txt", " \r\n\r\n").string()}),
         kExitNotDone, "no address given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // No case creates the list file.
        EXPECT_FALSE(std::filesystem::exists(list_file));
    }
    EXPECT_TRUE(server.requests().empty()) << "nothing is asked before the addresses are read";
}

}  // namespace
}  // namespace tovrel::cli
