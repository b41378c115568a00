#include "core/generation/journal/run_journal.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/journal/journal_recovery.h"
#include "core/generation/package/post_process_rows.h"
#include "core/generation/run/generation_run.h"
#include "core/platform/replace_file.h"
#include "core/platform/run_paths.h"
#include "support/fake_ui.h"
#include "support/temp_home.h"

namespace tovrel::generation {
namespace {

using namespace std::chrono_literals;

constexpr auto kLongWait = 20s;

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kLongWait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

itemlist::ItemRow list_row(int n) {
    return {"宝贝" + std::to_string(n), "9.90", "http://item/" + std::to_string(n),
            std::to_string(500000 + n)};
}

// Items pass one at a time, in the order the test opens them; each writes one picture and has
// a description with a link and a promotion table for the end-of-run clean-up.
class GatedPipeline : public ItemPipeline {
public:
    ItemResult process(const ItemJob& job) override {
        {
            std::unique_lock lock(m_mutex);
            // A halt does not notify this gate: look at it every few milliseconds.
            const auto deadline = std::chrono::steady_clock::now() + kLongWait;
            while (!m_open.contains(job.num_id) && !job.control.halted() &&
                   std::chrono::steady_clock::now() < deadline) {
                m_changed.wait_for(lock, 2ms);
            }
            if (!m_open.contains(job.num_id)) {
                return {};
            }
        }
        const auto picture = job.picture_folder / (job.num_id + ".tbi");
        platform::replace_file_contents_unsynced(picture, "picture " + job.num_id);
        job.pictures_written->push_back(picture);
        ItemResult result;
        result.record.title = "标题" + job.num_id;
        result.record.num_id = job.num_id;
        result.record.picture = job.num_id + ":1:0:|;";
        result.record.description = "<p><a href=\"\"http://shop/" + job.num_id +
                                    "\"\">店</a><table><tr><td>促销</td></tr></table></p>";
        return result;
    }
    void open(const std::string& id) {
        std::lock_guard lock(m_mutex);
        m_open.insert(id);
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::string> m_open;
};

// One run over the given list rows in a run directory, its package at home/out/shop.csv.
struct JournalRig {
    explicit JournalRig(const test::TempHome& home_in) : home(home_in) {
        OptionControls controls;
        controls.remove_promotion_tables = true;
        controls.link_handling = LinkHandling::Remove;
        options.set(controls);
        options.set_settings(
            {.download = 0, .failure_handling = 1, .package_variant = PackageVariant::Taobao5});
        std::filesystem::create_directories(home.path() / "out");
        path.choose((home.path() / "out" / "shop").string(), ui);
        run = std::make_unique<GenerationRun>(
            RunSetup{.ui = ui,
                     .list = list,
                     .path = path,
                     .pool = pool,
                     .options = options,
                     .pipeline = pipeline,
                     .cookies = cookies,
                     .endpoints = endpoints,
                     .post_process = make_post_process_rows_hook(options, ui),
                     .desktop = home.path() / "Desktop",
                     .home = home.path()});
    }

    // Starts the run and lets the items through one by one, each on the disk before the next.
    void run_items(const std::vector<int>& numbers) {
        ASSERT_EQ(run->start(), StartOutcome::Started);
        std::size_t finished = 0;
        for (int n : numbers) {
            pipeline.open(list_row(n).id);
            ++finished;
            ASSERT_TRUE(eventually([&] { return ui.rows().size() == finished; }));
        }
    }

    std::filesystem::path package() const { return home.path() / "out" / "shop.csv"; }
    std::filesystem::path journal() const { return journal_file_for(package()); }
    std::filesystem::path notes() const {
        return platform::RunPaths(home.path()).journals_folder();
    }

    const test::TempHome& home;
    test::FakeUi ui;
    itemlist::ItemList list;
    PackagePath path;
    web::CredentialPool pool;
    OptionsSnapshot options;
    web::CookieStore cookies;
    web::Endpoints endpoints;
    GatedPipeline pipeline;
    std::unique_ptr<GenerationRun> run;
};

TEST(RunJournalTest, ACutOffRunIsWrittenAsTheWholeRunWouldHaveWrittenIt) {
    // A whole run over items 1, 2, 4 and 5 in that order: what the package must be.
    test::TempHome whole_home;
    std::string expected;
    {
        JournalRig whole(whole_home);
        for (int n : {1, 2, 4, 5}) {
            whole.list.add(list_row(n));
        }
        whole.run_items({1, 2, 4, 5});
        ASSERT_TRUE(whole.run->wait_until_idle(kLongWait));
        ASSERT_EQ(whole.run->outcome(), RunOutcome::Written);
        expected = test::read_file(whole.package());
        // A run that wrote its package leaves no journal and no note.
        EXPECT_FALSE(std::filesystem::exists(whole.journal()));
        EXPECT_TRUE(find_unfinished_runs(whole.notes()).empty());
    }

    // The same items in a run of five that is cut off while item 3 is still at work.
    test::TempHome home;
    std::filesystem::path journal;
    std::filesystem::path notes;
    std::filesystem::path package;
    {
        JournalRig cut(home);
        for (int n = 1; n <= 5; ++n) {
            cut.list.add(list_row(n));
        }
        cut.run_items({1, 2, 4, 5});
        journal = cut.journal();
        notes = cut.notes();
        package = cut.package();
        const auto contents = read_journal(journal);
        ASSERT_TRUE(contents.has_value());
        ASSERT_EQ(contents->rows.size(), 4u);
        EXPECT_EQ(contents->rows[0].pictures, std::vector<std::string>{"500001.tbi"});
        EXPECT_EQ(contents->header.rows.size(), 5u);
        // The program goes away mid-run; nothing is written.
        cut.run.reset();
    }
    ASSERT_FALSE(std::filesystem::exists(package));
    ASSERT_TRUE(std::filesystem::exists(journal));

    const auto runs = find_unfinished_runs(notes);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].journal, journal);
    EXPECT_EQ(runs[0].package_file, package);
    EXPECT_EQ(runs[0].rows, 4u);

    // The window's list is empty at the next start: it gets back the row that did not finish.
    test::FakeUi ui;
    itemlist::ItemList list;
    const auto result = recover_unfinished_run(journal, list, ListRepair::RestoreUnfinished, ui);
    EXPECT_EQ(result.outcome, RecoveryOutcome::Written);
    EXPECT_EQ(result.rows, 4u);
    EXPECT_EQ(result.missing_pictures, 0u);
    EXPECT_EQ(test::read_file(package), expected);
    EXPECT_EQ(list.rows(), std::vector<itemlist::ItemRow>{list_row(3)});
    EXPECT_TRUE(ui.logged("促销表格处理完毕"));
    EXPECT_TRUE(ui.logged("已写入 4 个宝贝，数据包存放位置" + package.string()));

    // The same package already there counts as written (killed after the write); another
    // file of that name is never overwritten.
    itemlist::ItemList again;
    EXPECT_EQ(recover_unfinished_run(journal, again, ListRepair::RemoveFinished, ui).outcome,
              RecoveryOutcome::Written);
    home.write("out/shop.csv", "another package");
    EXPECT_EQ(recover_unfinished_run(journal, again, ListRepair::RemoveFinished, ui).outcome,
              RecoveryOutcome::PackageTaken);
    EXPECT_EQ(home.read("out/shop.csv"), "another package");

    remove_journal(journal, notes);
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_TRUE(find_unfinished_runs(notes).empty());
}

TEST(RunJournalTest, FinishedItemsLeaveTheListFirstOccurrenceByItemId) {
    test::TempHome home;
    JournalRig rig(home);
    for (int n : {1, 2}) {
        rig.list.add(list_row(n));
    }
    rig.run_items({2});
    const auto journal = rig.journal();
    rig.run.reset();

    itemlist::ItemList list;
    for (int n : {1, 2, 3, 2}) {
        list.add(list_row(n));
    }
    test::FakeUi ui;
    const auto result = recover_unfinished_run(journal, list, ListRepair::RemoveFinished, ui);
    EXPECT_EQ(result.outcome, RecoveryOutcome::Written);
    EXPECT_EQ(result.list_rows_changed, 1u);
    EXPECT_EQ(list.rows(), (std::vector<itemlist::ItemRow>{list_row(1), list_row(3), list_row(2)}));
}

TEST(RunJournalTest, AStopAnsweredNoThrowsTheJournalAway) {
    test::TempHome home;
    JournalRig rig(home);
    for (int n : {1, 2}) {
        rig.list.add(list_row(n));
    }
    rig.run_items({1});
    ASSERT_TRUE(std::filesystem::exists(rig.journal()));
    rig.run->stop(StopAnswer::No);
    ASSERT_TRUE(rig.run->wait_until_idle(kLongWait));
    EXPECT_FALSE(std::filesystem::exists(rig.journal()));
    EXPECT_TRUE(find_unfinished_runs(rig.notes()).empty());
}

TEST(RunJournalTest, AJournalWithoutRowsOrStillBeingWrittenIsNotOffered) {
    test::TempHome home;
    JournalRig rig(home);
    for (int n : {1, 2}) {
        rig.list.add(list_row(n));
    }
    rig.run_items({1});
    // A live run's journal holds a row, but it is that run's own: neither offered nor touched.
    EXPECT_TRUE(find_unfinished_runs(rig.notes()).empty());
    EXPECT_EQ(read_journal(rig.journal())->rows.size(), 1u);
    rig.pipeline.open(list_row(2).id);
    ASSERT_TRUE(rig.run->wait_until_idle(kLongWait));

    // A journal cut off inside its first record, left by a kill at the very start.
    RunJournal journal;
    JournalHeader header;
    header.package_file = home.path() / "out" / "other.csv";
    ASSERT_TRUE(journal.open(header, rig.notes(), nullptr));
    const auto file = journal.file();
    journal.close();
    const std::string bytes = test::read_file(file);
    platform::replace_file_contents(file, bytes.substr(0, bytes.size() / 2));
    EXPECT_TRUE(find_unfinished_runs(rig.notes()).empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(RunJournalTest, AnOlderJournalOfTheSamePackageIsLeftAlone) {
    test::TempHome home;
    const auto notes = platform::RunPaths(home.path()).journals_folder();
    JournalHeader header;
    header.package_file = home.path() / "shop.csv";
    RunJournal first;
    RunJournal second;
    ASSERT_TRUE(first.open(header, notes, nullptr));
    ASSERT_TRUE(second.open(header, notes, nullptr));
    EXPECT_EQ(first.file(), home.path() / "shop.csv.journal");
    EXPECT_EQ(second.file(), home.path() / "shop.csv.2.journal");
}

}  // namespace
}  // namespace tovrel::generation
