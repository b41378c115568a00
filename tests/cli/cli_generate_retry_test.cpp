#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "cli/cli_run.h"
#include "core/generation/run/failure_report.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

constexpr std::string_view kGood = "520000000001";
constexpr std::string_view kOtherGood = "520000000002";
constexpr std::string_view kUntitled = "520000000009";
constexpr std::string_view kUnknown = "520000000077";  // the item source answers 404

itemlist::ItemRow row_of(std::string_view id) {
    return {"列表标题 " + std::string(id), "1.00", "http://item.example/" + std::string(id),
            std::string(id)};
}

// Failing items on the simulator: their reasons in the log and the report beside the list
// file, and a retry that runs only the rows the report names.
class CliGenerateRetryTest : public ::testing::Test {
protected:
    void SetUp() override {
        marketsim::add_pool_routes(server, marketsim::PoolEntries::PageSources);
        std::string error;
        ASSERT_TRUE(server.start(0, 0, &error)) << error;
        marketsim::add_item_routes(server);
        ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
        home.write("options/options.ini", text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\n"));
        std::filesystem::create_directories(home.path() / "out");
        write_list({kGood, kUntitled, marketsim::kRemovedItemId, kUnknown});
    }

    void write_list(const std::vector<std::string_view>& ids) {
        std::vector<itemlist::ItemRow> rows;
        for (const std::string_view id : ids)
            rows.push_back(row_of(id));
        list_file = home.write("items.txt", itemlist::format_list_file(rows));
    }

    using Result = test::CliRun;

    Result generate(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {
            "--home",
            home.path().string(),
            "generate",
            "--list-file",
            list_file.string(),
            "--out",
            (home.path() / "out" / ("p" + std::to_string(++runs))).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return test::run_cli(args, home.path());
    }

    std::set<std::string> list_ids() {
        std::set<std::string> ids;
        for (const auto& row : itemlist::parse_list_file(test::read_file(list_file)))
            ids.insert(row.id);
        return ids;
    }

    std::set<std::string> report_entries() {
        std::vector<generation::FailedRow> rows;
        EXPECT_TRUE(generation::load_failure_report(report(), &rows, nullptr));
        std::set<std::string> entries;
        for (const auto& row : rows)
            entries.insert(row.row.id + " " + row.reason);
        return entries;
    }

    std::filesystem::path report() const { return home.path() / "items_失败原因.txt"; }

    marketsim::Server server;
    test::TempHome home;
    std::filesystem::path list_file;
    int runs = 0;
};

const std::set<std::string> kReasons = {
    std::string(kUntitled) + " 宝贝页面没有标题",
    std::string(marketsim::kRemovedItemId) + " 宝贝已下架或不存在",
    std::string(kUnknown) + " 没有取到宝贝页面",
};

TEST_F(CliGenerateRetryTest, ReasonsGoToTheLogAndTheReportAndARetryRunsOnlyTheFailedRows) {
    const Result first = generate();
    ASSERT_EQ(first.code, kExitDone) << first.err;
    for (const char* reason : {"宝贝页面没有标题", "宝贝已下架或不存在", "没有取到宝贝页面"}) {
        SCOPED_TRACE(reason);
        const std::string line = std::string(" 个宝贝 失败原因：") + reason;
        const auto at = first.out.find(line);
        ASSERT_NE(at, std::string::npos) << first.out;
        EXPECT_EQ(first.out.find(line, at + 1), std::string::npos) << "written once";
    }
    EXPECT_NE(first.out.find("失败的宝贝和原因已保存到" + report().string()), std::string::npos);
    EXPECT_EQ(report_entries(), kReasons);
    EXPECT_EQ(list_ids().size(), 3u);

    // The seller deletes the removed item from the list and adds another: the retry puts the
    // failed row back, leaves the new one alone and runs the three failed rows only.
    write_list({kUntitled, kUnknown, kOtherGood});
    const Result retry = generate({"--retry-failed"});
    ASSERT_EQ(retry.code, kExitDone) << retry.err;
    EXPECT_NE(retry.out.find("retrying 3 failed items"), std::string::npos) << retry.out;
    EXPECT_NE(retry.out.find("1 row put back"), std::string::npos) << retry.out;
    EXPECT_NE(retry.out.find("成功： 0 失败：3 正在写文件"), std::string::npos) << retry.out;
    EXPECT_EQ(retry.out.find("/3 个宝贝:列表标题 " + std::string(kOtherGood)), std::string::npos);
    EXPECT_EQ(report_entries(), kReasons);
    EXPECT_EQ(list_ids(), (std::set<std::string>{std::string(kUntitled), std::string(kUnknown),
                                                 std::string(kOtherGood),
                                                 std::string(marketsim::kRemovedItemId)}));

    // A run without failures removes the report; a retry then has nothing to run.
    write_list({kGood});
    ASSERT_EQ(generate().code, kExitDone);
    EXPECT_FALSE(std::filesystem::exists(report()));
    const Result nothing = generate({"--retry-failed"});
    EXPECT_EQ(nothing.code, kExitNotDone);
    EXPECT_NE(nothing.err.find("上次生成没有失败的宝贝，不需要重试！"), std::string::npos)
        << nothing.err;
    EXPECT_EQ(generate({"--retry-failed=yes"}).code, kExitUsage);
}

}  // namespace
}  // namespace tovrel::cli
