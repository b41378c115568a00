/*
 * Exercises Session as every front end uses it: start, importing a list, choosing a package path,
 * running, retrying failed rows, and where the failure report lies. In the simulator kUnknown
 * answers 404, so a run over kGood and kUnknown writes one row, keeps the failed row in the list
 * and writes a report beside the list file. A retry reads that report to pick the ids it runs.
 * Without a start, the session still reports its failure report path and refuses a retry that
 * finds no failed rows.
 */
#include "core/app/session.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/run/failure_report.h"
#include "core/itemlist/list_file_text.h"
#include "core/text/codepage.h"
#include "marketsim/item_routes.h"
#include "marketsim/routes_pool.h"
#include "support/fake_ui.h"
#include "support/temp_home.h"
#include "support/web_sim.h"

namespace tovrel::app {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kGood = "520000000001";
constexpr std::string_view kOtherGood = "520000000002";
constexpr std::string_view kUnknown = "520000000077";  // the item source answers 404

// Builds a list row with a title made from the id, a fixed price and a link ending in the id.
itemlist::ItemRow row_of(std::string_view id) {
    return {"列表标题 " + std::string(id), "1.00", "http://item.example/" + std::string(id),
            std::string(id)};
}

// The list's ids in list order, so the tests also check the order of the rows left behind.
std::vector<std::string> ids(const itemlist::ItemList& list) {
    std::vector<std::string> out;
    for (const itemlist::ItemRow& row : list.rows())
        out.push_back(row.id);
    return out;
}

// The start-up, a run and a retry as every front end does them through the session. The run
// works on the rows it froze at its start: a row added while it goes on stays in the list.
TEST(SessionTest, StartsRunsAndRetriesTheStandardWay) {
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    marketsim::add_pool_routes(sim.server, marketsim::PoolEntries::PageSources);
    marketsim::add_item_routes(sim.server);
    // The options file is written in GBK with the download entry turned off; the session must read
    // it as download 0.
    sim.home.write("options/options.ini", text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\n"));
    const auto list_file = sim.home.write(
        "lists/items.txt", itemlist::format_list_file({row_of(kGood), row_of(kUnknown)}));

    Session session(sim.home.path(), sim.ui);
    ASSERT_TRUE(session.start());
    EXPECT_FALSE(session.context().pool().empty());
    // The options come from the settings file, as the settings page shows them.
    EXPECT_EQ(session.options().settings().download, 0);

    // Importing the list as the source also makes its folder the place of the failure report.
    ASSERT_TRUE(session.import_list(list_file, ListFileRole::Source).ok);
    EXPECT_EQ(session.list_file(), list_file);
    const auto report = generation::failure_report_file(list_file);
    EXPECT_EQ(session.failure_report(), report);

    ASSERT_TRUE(session.path().choose((sim.home.path() / "p1.csv").string(), sim.ui));
    const RunStart first = session.start_run(false);
    ASSERT_EQ(first.outcome, generation::StartOutcome::Started);
    // Added after the run started: counts().total stays 2, the rows frozen at the start.
    session.list().add(row_of(kOtherGood));
    ASSERT_TRUE(session.run().wait_until_idle(60s));
    EXPECT_EQ(session.run().outcome(), generation::RunOutcome::Written);
    EXPECT_EQ(session.run().counts().total, 2);
    EXPECT_EQ(session.run().counts().successes, 1);
    // kGood succeeded and was removed. kUnknown failed and stays, followed by kOtherGood, which
    // the run never saw.
    EXPECT_EQ(ids(session.list()),
              (std::vector<std::string>{std::string(kUnknown), std::string(kOtherGood)}));
    EXPECT_TRUE(std::filesystem::exists(report));

    ASSERT_TRUE(session.path().choose((sim.home.path() / "p2.csv").string(), sim.ui));
    // A retry reads the report of the first run, so its plan holds only kUnknown. That row fails
    // again and the list stays as it was.
    const RunStart retry = session.start_run(true);
    EXPECT_EQ(retry.plan.outcome, generation::RetryOutcome::Ready);
    EXPECT_EQ(retry.plan.ids, (std::set<std::string>{std::string(kUnknown)}));
    ASSERT_EQ(retry.outcome, generation::StartOutcome::Started);
    ASSERT_TRUE(session.run().wait_until_idle(60s));
    EXPECT_EQ(session.run().outcome(), generation::RunOutcome::Written);
    EXPECT_EQ(session.run().counts().total, 1);
    EXPECT_EQ(ids(session.list()),
              (std::vector<std::string>{std::string(kUnknown), std::string(kOtherGood)}));
    session.end_run();
}

// The failure report lies beside the list file last read or written, else in the run
// directory; a file that could not be read changes nothing.
TEST(SessionTest, TheFailureReportFollowsTheListFile) {
    test::TempHome home;
    test::FakeUi ui;
    Session session(home.path(), ui);
    // With no list file read or written, the report goes to the default place under the home
    // folder.
    const auto fallback = generation::default_failure_report_file(home.path());
    EXPECT_EQ(session.failure_report(), fallback);

    const auto read = home.write("a/items.txt", itemlist::format_list_file({row_of(kGood)}));
    const auto written = home.path() / "b" / "saved.txt";
    std::filesystem::create_directories(written.parent_path());

    struct Step {
        const char* name;
        std::function<void()> act;
        std::filesystem::path report;
    };
    // The steps run in this order and each expected path follows from the ones before: the failed
    // import keeps the report of "read", and forgetting the list returns to the fallback.
    const Step steps[] = {
        {"read", [&] { EXPECT_TRUE(session.import_list(read).ok); },
         generation::failure_report_file(read)},
        {"a missing file", [&] { EXPECT_FALSE(session.import_list(home.path() / "none.txt").ok); },
         generation::failure_report_file(read)},
        {"written",
         [&] { EXPECT_EQ(session.export_list(written).outcome, itemlist::ExportOutcome::Written); },
         generation::failure_report_file(written)},
        {"forgotten", [&] { session.forget_list_file(); }, fallback},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(session.failure_report(), step.report);
        EXPECT_EQ(session.run_request().failure_report, step.report);
        // None of these steps is a retry, so the run request carries no id filter.
        EXPECT_TRUE(session.run_request().only_ids.empty());
    }
}

// A retry that finds nothing to run starts nothing and says why.
TEST(SessionTest, ARetryWithoutFailedRowsStartsNothing) {
    struct Case {
        const char* name;
        bool report_is_folder;
        generation::RetryOutcome outcome;
    };
    // No report at all gives NothingFailed; a folder where the report should be gives Unreadable.
    // In both cases nothing starts and the list is untouched.
    const Case cases[] = {
        {"no report", false, generation::RetryOutcome::NothingFailed},
        {"an unreadable report", true, generation::RetryOutcome::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempHome home;
        test::FakeUi ui;
        Session session(home.path(), ui);
        session.list().add(row_of(kGood));
        if (c.report_is_folder)
            std::filesystem::create_directories(session.failure_report());
        const RunStart start = session.start_run(true);
        EXPECT_EQ(start.plan.outcome, c.outcome);
        EXPECT_EQ(start.outcome, generation::StartOutcome::EmptyList);
        EXPECT_EQ(ids(session.list()), (std::vector<std::string>{std::string(kGood)}));
    }
}

}  // namespace
}  // namespace tovrel::app
