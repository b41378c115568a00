#include "core/generation/run/failure_report.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/run/retry_failed.h"
#include "core/itemlist/item_list.h"
#include "core/text/codepage.h"
#include "support/temp_home.h"

namespace tovrel::generation {
namespace {

TEST(FailureReportTest, LiesBesideTheListFileUnderItsStem) {
    EXPECT_EQ(failure_report_file("/data/店铺/宝贝.txt"),
              std::filesystem::path("/data/店铺/宝贝_失败原因.txt"));
    EXPECT_EQ(failure_report_file("items.list.txt"),
              std::filesystem::path("items.list_失败原因.txt"));
    EXPECT_EQ(default_failure_report_file("/home/t"),
              std::filesystem::path("/home/t/宝贝列表_失败原因.txt"));
}

// Whatever the fields hold, each row reads back as one row with its reason; the file is GBK
// text with a header a seller can read.
TEST(FailureReportTest, RowsReadBackAsTheyWereWrittenInGbk) {
    const std::vector<FailedRow> rows = {
        {{"连衣裙 夏季新款", "59.00", "http://item/1", "520000000001"}, "宝贝已下架或不存在"},
        {{"bars || in||the title|", "", "http://item/?a=1|2", "520000000002"}, "超时"},
        {{"line\r\nbreak", "1", "http://item/3\n", "520000000003"}, "a|b\r\nc"},
        {{"no reason", "1", "http://item/4", "520000000004"}, ""},
    };
    const std::string bytes = format_failure_report(rows);
    const std::string text = text::GbkToUtf8(bytes);
    EXPECT_TRUE(text.starts_with("名称||ID||价格||宝贝地址||失败原因\r\n")) << text;
    EXPECT_NE(
        text.find("连衣裙 夏季新款||520000000001||59.00||http://item/1||宝贝已下架或不存在\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(bytes.find(text::Utf8ToGbk("宝贝已下架或不存在")), std::string::npos);

    const auto back = parse_failure_report(bytes);
    ASSERT_EQ(back.size(), rows.size());
    const std::vector<std::string> reasons = {"宝贝已下架或不存在", "超时", "a b  c", ""};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].row.title);
        EXPECT_EQ(back[i].row.id, rows[i].row.id);
        EXPECT_EQ(back[i].reason, reasons[i]);
    }
    EXPECT_EQ(back[0], rows[0]);
    EXPECT_EQ(back[1].row.address, "http://item/?a=1%7C2");
    // Lines of another shape (a list-file line, a blank line) are not rows.
    EXPECT_TRUE(parse_failure_report(text::Utf8ToGbk("a||1||2||http://x\r\n\r\n")).empty());
}

TEST(FailureReportTest, NoRowsRemoveTheReportAndAMissingReportHoldsNone) {
    test::TempHome home;
    const auto file = home.path() / "宝贝_失败原因.txt";
    std::string error;
    ASSERT_TRUE(save_failure_report(file, {{{"t", "", "http://item/1", "1"}, "超时"}}, &error))
        << error;
    std::vector<FailedRow> rows;
    ASSERT_TRUE(load_failure_report(file, &rows, &error));
    EXPECT_EQ(rows.size(), 1u);
    ASSERT_TRUE(save_failure_report(file, {}, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(load_failure_report(file, &rows, &error));
    EXPECT_TRUE(rows.empty());
    // A report in a folder that does not exist cannot be written, and says why.
    EXPECT_FALSE(save_failure_report(home.path() / "missing" / "r.txt",
                                     {{{"t", "", "", "1"}, "超时"}}, &error));
    EXPECT_FALSE(error.empty());
}

// A retry names every failed id once and puts back the failed rows the list lost.
TEST(FailureReportTest, ARetryPutsBackTheFailedRowsTheListNoLongerHolds) {
    test::TempHome home;
    const auto file = home.path() / "r.txt";
    itemlist::ItemList list;
    list.add({"kept", "", "http://item/1", "1"});
    list.add({"other", "", "http://item/9", "9"});
    ASSERT_TRUE(save_failure_report(file,
                                    {{{"kept", "", "http://item/1", "1"}, "超时"},
                                     {{"gone", "2.00", "http://item/2", "2"}, "没有取到宝贝页面"},
                                     {{"no id", "", "http://item/x", ""}, "超时"}},
                                    nullptr));
    const RetryPlan plan = prepare_retry(file, list);
    EXPECT_EQ(plan.outcome, RetryOutcome::Ready);
    EXPECT_EQ(plan.ids, (std::set<std::string>{"1", "2"}));
    EXPECT_EQ(plan.restored, 1u);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.row(2), (itemlist::ItemRow{"gone", "2.00", "http://item/2", "2"}));

    // An unreadable report (here a folder by that name) is told apart from none.
    std::filesystem::create_directory(home.path() / "dir");
    EXPECT_EQ(prepare_retry(home.path() / "dir", list).outcome, RetryOutcome::Unreadable);
    EXPECT_EQ(prepare_retry(home.path() / "none.txt", list).outcome, RetryOutcome::NothingFailed);
}

}  // namespace
}  // namespace tovrel::generation
