/*
 * Drives GenerationRun against a TestPipeline whose results each test scripts, inside a Rig that
 * owns every collaborator in a temporary home. Each test builds a Rig, adds rows, chooses a
 * package path or leaves the default, starts the run and waits for it to go idle. It then checks
 * the FakeUi log, the per-row outcomes and completion counts, the package file and what is left in
 * the item list. Gate holds items inside the pipeline so claim order, pauses and stops happen at
 * known points. The last tests chain failure reports into prepare_retry and further starts on the
 * same run object.
 */
#include "core/generation/run/generation_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/package/package_writer.h"
#include "core/generation/run/failure_report.h"
#include "core/generation/run/retry_failed.h"
#include "core/generation/run/run_texts.h"
#include "core/itemlist/item_list.h"
#include "core/text/codepage.h"
#include "support/fake_ui.h"
#include "support/temp_home.h"

namespace tovrel::generation {
namespace {

using namespace std::chrono_literals;

// One bound for polling, for items held at a gate and for waiting on the run, so a hung run fails
// the test instead of blocking it.
constexpr auto kLongWait = 20s;

// Polls until the condition holds; false when the time ran out first.
bool eventually(const std::function<bool()>& condition) {
    // The condition is checked before the clock, so one that already holds returns true at once;
    // false comes only after the deadline has passed with the condition still false.
    const auto deadline = std::chrono::steady_clock::now() + kLongWait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Short sleeps keep polling cheap while reacting within about a millisecond of the change.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Row 3 gives the title "宝贝3"; assertions rebuild expected titles from row numbers through this.
std::string title_of(int row) {
    return "宝贝" + std::to_string(row);
}

// Row 3 gives "500003": distinct and never empty for positive rows, so the run does not drop these
// rows as having no id.
std::string id_of(int row) {
    return std::to_string(500000 + row);
}

// What the pipeline saw of one item.
struct Seen {
    std::string id;
    int worker = 0;
    int row = 0;
    // Empty when the job carries no credential entry.
    std::string key;  // the credential entry's key
};

// A pipeline driven by the test: every item gets a title unless `fails` says otherwise; an
// optional hook runs first (delays, gates).
class TestPipeline : public ItemPipeline {
public:
    // Runs after the item is recorded in m_seen, so an item held here already counts as seen.
    std::function<void(const ItemJob&)> before;
    std::function<bool(int row)> fails = [](int) { return false; };
    std::set<std::string> failing_ids;  // these ids fail too, whatever their row
    std::set<std::string> choose_ids;   // these ids come without their leaf category

    // Called concurrently by the run's workers, hence the lock around the record. A failing item
    // gets only a reason and an empty record; any other gets a title and its num_id.
    ItemResult process(const ItemJob& job) override {
        {
            std::lock_guard lock(m_mutex);
            m_seen.push_back({job.num_id, job.worker, job.row,
                              job.credential != nullptr ? job.credential->key : ""});
        }
        if (before) {
            before(job);
        }
        ItemResult result;
        // Failing by id as well as by row matters in retries, where row numbers restart at 1 but
        // ids stay the same.
        if (fails(job.row) || failing_ids.contains(job.num_id)) {
            result.reason = "no title " + std::to_string(job.row);
        } else {
            result.record.title = title_of(job.row);
            result.record.num_id = job.num_id;
            // Marks a successful item as lacking its leaf category; the run turns this into a
            // per-row notice.
            result.category_to_choose = choose_ids.contains(job.num_id);
        }
        return result;
    }

    // Returns a copy under the lock, so a test may read while workers still append.
    std::vector<Seen> seen() const {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

// Holds items at a gate until the test opens it for their row (or the run is halted).
class Gate {
public:
    // Counts the entry before waiting and the pass after, so entered() minus passed() is the
    // number held now. The wait ends when every row is opened, this row is opened, the job is
    // halted or kLongWait runs out.
    void pass(const ItemJob& job) {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        const auto deadline = std::chrono::steady_clock::now() + kLongWait;
        while (!m_open_all && !m_open.contains(job.row) && !job.control.halted() &&
               std::chrono::steady_clock::now() < deadline) {
            // The 2 ms slice lets halted() be rechecked, since a halt sends no notification to
            // this condition variable.
            m_changed.wait_for(lock, 2ms);
        }
        ++m_passed;
    }
    void open(int row) {
        std::lock_guard lock(m_mutex);
        m_open.insert(row);
        // All waiters wake, because each is waiting on its own row and only the matching one may
        // leave.
        m_changed.notify_all();
    }
    void open_all() {
        std::lock_guard lock(m_mutex);
        m_open_all = true;
        m_changed.notify_all();
    }
    // Stands for the number of items the run has claimed so far, since the gate is the first thing
    // each item meets.
    int entered() const {
        std::lock_guard lock(m_mutex);
        return m_entered;
    }
    int passed() const {
        std::lock_guard lock(m_mutex);
        return m_passed;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<int> m_open;
    bool m_open_all = false;
    int m_entered = 0;
    int m_passed = 0;
};

// One run with everything it works with, in a temporary home.
struct Rig {
    test::TempHome home;
    test::FakeUi ui;
    itemlist::ItemList list;
    PackagePath path;
    // Three entries; each worker walks them in order and wraps, which the first test checks.
    web::CredentialPool pool{{{"21035601", std::string(32, 'a')},
                              {"21035602", std::string(32, 'b')},
                              {"21035603", std::string(32, 'c')}}};
    OptionsSnapshot options;
    web::CookieStore cookies;
    web::Endpoints endpoints;
    TestPipeline pipeline;
    std::unique_ptr<GenerationRun> run;

    // The run object is built once and reused, so one Rig can run several starts in a row.
    Rig() {
        options.set_settings(
            {.download = 0, .failure_handling = 1, .package_variant = PackageVariant::Taobao5});
        run = std::make_unique<GenerationRun>(RunSetup{.ui = ui,
                                                       .list = list,
                                                       .path = path,
                                                       .pool = pool,
                                                       .options = options,
                                                       .pipeline = pipeline,
                                                       .cookies = cookies,
                                                       .endpoints = endpoints,
                                                       .post_process = {},
                                                       .desktop = desktop()});
    }

    // The default package folder is created below this when no path is chosen.
    std::filesystem::path desktop() const { return home.path() / "Desktop"; }

    void add_rows(int count) {
        for (int row = 1; row <= count; ++row) {
            list.add({title_of(row), "9.90", "http://item/" + id_of(row), id_of(row)});
        }
    }

    // Chooses home/out/shop as the package path, the folder made or not.
    std::filesystem::path choose_out(bool make_folder = true) {
        if (make_folder) {
            std::filesystem::create_directories(home.path() / "out");
        }
        EXPECT_TRUE(path.choose((home.path() / "out" / "shop").string(), ui));
        return home.path() / "out" / "shop.csv";
    }

    bool finish() { return run->wait_until_idle(kLongWait); }

    std::vector<std::string> list_ids() const {
        std::vector<std::string> ids;
        for (const auto& row : list.rows()) {
            ids.push_back(row.id);
        }
        return ids;
    }

    // Substring match, so callers can pass fixed log texts without the leading time stamp.
    std::vector<std::string> log_with(std::string_view text) const {
        std::vector<std::string> lines;
        for (const auto& line : ui.log()) {
            if (line.find(text) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

// The package rows of a 5.X file (its three header lines left out).
std::vector<std::string> package_rows(const std::filesystem::path& file) {
    // Splits on CRLF. "a\r\nb\r\n" gives "a" and "b" with no empty last entry; text without a
    // final CRLF still yields its last piece through the npos substr.
    const std::string text = text::GbkToUtf8(test::read_file(file));
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos) {
            break;
        }
        at = end + 2;
    }
    // A file with fewer than three lines has no full header, so the test fails instead of reading
    // it as rows.
    if (lines.size() < 3) {
        ADD_FAILURE() << "no header in " << file;
        return {};
    }
    return {lines.begin() + 3, lines.end()};
}

// The time stamp every log line starts with.
const std::string kStamp = R"(\d{4}年\d{1,2}月\d{1,2}日(\d{1,2}时(\d{1,2}分(\d{1,2}秒)?)?)?)";

// Runs the largest allowed list with every third row failing and random delays, so that any double
// or missed claim would show in counts, outcomes and the list.
TEST(GenerationRunTest, EveryRowIsClaimedOnceWhateverTheTiming) {
    Rig rig;
    rig.add_rows(kMaxRunRows);
    const auto file = rig.choose_out();
    rig.pipeline.fails = [](int row) { return row % 3 == 0; };
    rig.pipeline.before = [](const ItemJob& job) {
        // Seeded once per thread, by the first row that thread handles; the delays of up to 300 µs
        // vary the interleaving between runs.
        thread_local std::mt19937 random(static_cast<unsigned>(job.row));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
    };

    ASSERT_EQ(rig.run->start(), StartOutcome::Started);
    ASSERT_TRUE(rig.finish());

    // Every row exactly once.
    const auto seen = rig.pipeline.seen();
    // Row to number of times the pipeline saw it; each must be exactly 1.
    std::map<int, int> claims;
    std::map<int, std::vector<std::string>> keys_by_worker;
    for (const auto& item : seen) {
        ++claims[item.row];
        EXPECT_EQ(item.id, id_of(item.row));
        keys_by_worker[item.worker].push_back(item.key);
    }
    ASSERT_EQ(claims.size(), static_cast<std::size_t>(kMaxRunRows));
    for (const auto& [row, count] : claims) {
        EXPECT_EQ(count, 1) << "row " << row;
    }
    // Each worker walks the whole pool on its own, from the first entry.
    for (const auto& [worker, keys] : keys_by_worker) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // With three entries a worker's fifth item (i = 4) uses entry 4 % 3 = 1.
            EXPECT_EQ(keys[i], rig.pool.at(i % rig.pool.size()).key) << "worker " << worker;
        }
    }

    // Rows 3, 6, 9 … fail, so failures are the floor of the row count over 3.
    const int failures = kMaxRunRows / 3;
    const int successes = kMaxRunRows - failures;
    EXPECT_EQ(rig.run->outcome(), RunOutcome::Written);
    ASSERT_EQ(rig.ui.completions().size(), 1u);
    const RunCounts counts = rig.ui.completions().front();
    EXPECT_EQ(counts.total, kMaxRunRows);
    EXPECT_EQ(counts.successes, successes);
    EXPECT_EQ(counts.failures, failures);
    EXPECT_EQ(counts.successes + counts.failures, counts.total);
    EXPECT_EQ(package_rows(file).size(), static_cast<std::size_t>(successes));

    // Every row reported once as it finished; the failures with their reasons, also in the
    // completion window's counts.
    const std::vector<RowOutcome> rows = rig.ui.rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kMaxRunRows));
    std::set<int> reported;
    for (const RowOutcome& outcome : rows) {
        reported.insert(outcome.row);
        EXPECT_EQ(outcome.id, id_of(outcome.row));
        EXPECT_EQ(outcome.success, outcome.row % 3 != 0);
        EXPECT_EQ(outcome.reason, outcome.success ? "" : "no title " + std::to_string(outcome.row));
    }
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(kMaxRunRows));
    ASSERT_EQ(counts.failed.size(), static_cast<std::size_t>(failures));
    for (const RowOutcome& outcome : counts.failed) {
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.title, title_of(outcome.row));
    }

    // Only the failed rows stay, in their order, none selected.
    std::vector<std::string> expected;
    for (int row = 3; row <= kMaxRunRows; row += 3) {
        expected.push_back(id_of(row));
    }
    EXPECT_EQ(rig.list_ids(), expected);

    EXPECT_EQ(rig.log_with(kLogStartRow).size(), static_cast<std::size_t>(kMaxRunRows));
    // One more than the row count, because the end line also contains this text.
    EXPECT_EQ(rig.log_with(" 个宝贝 下载完成！").size(), static_cast<std::size_t>(kMaxRunRows) + 1);
    EXPECT_EQ(rig.log_with(kLogWriting).size(), 1u);
    EXPECT_EQ(rig.log_with(kLogWritten).size(), 1u);
    EXPECT_EQ(rig.log_with(std::string(kLogLocation) + file.string()).size(), 1u);
    // A successful write empties the path box, so the next run picks a fresh default.
    EXPECT_TRUE(rig.path.none_chosen());
    // The UI saw the run switch on once and off once.
    EXPECT_EQ(rig.ui.run_states(), (std::vector<bool>{true, false}));
}

TEST(GenerationRunTest, ThreeRowsOnTheDefaultPath) {
    Rig rig;
    rig.add_rows(3);
    // Each row is held until all three are taken, so three workers hold one row each.
    Gate gate;
    rig.pipeline.before = [&](const ItemJob& job) { gate.pass(job); };
    ASSERT_EQ(rig.run->start(), StartOutcome::Started);
    // The default path is in the box while the run goes on.
    const std::filesystem::path file = rig.path.file();
    ASSERT_TRUE(eventually([&] { return gate.entered() == 3; }));
    gate.open_all();
    ASSERT_TRUE(rig.finish());

    const auto folder = rig.desktop() / std::string(kDefaultPackageFolderName);
    EXPECT_EQ(file.parent_path(), folder);
    // The default name is "csv" plus ten digits.
    EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex(R"(csv\d{10}\.csv)")));
    EXPECT_EQ(package_rows(file).size(), 3u);
    EXPECT_TRUE(std::filesystem::is_directory(folder / file.stem()));  // the PictureFolder
    EXPECT_TRUE(rig.path.none_chosen());
    EXPECT_TRUE(rig.list.empty());

    // Lines in their exact form; the end line names the last worker and its own last row.
    const std::regex start_line(kStamp + R"(线程：(\d)  开始下载 第：(\d)/3 个宝贝:宝贝(\d))");
    const std::regex done_line(kStamp + R"( 线程：(\d) 第：(\d)/3 个宝贝 下载完成！)");
    const std::regex end_line(
        kStamp + R"(  线程：(\d) 第：(\d)/3 个宝贝 下载完成！成功： 3 失败：0 正在写文件\.\.\.)");
    std::map<int, int> last_row;
    int starts = 0, dones = 0, ends = 0;
    int end_worker = 0, end_row = -1;
    for (const auto& line : rig.ui.log()) {
        std::smatch m;
        if (std::regex_match(line, m, start_line)) {
            ++starts;
            EXPECT_EQ(m[5], m[6]) << line;
            last_row[std::stoi(m[4])] = std::stoi(m[5]);
        } else if (std::regex_match(line, m, done_line)) {
            ++dones;
        } else if (std::regex_match(line, m, end_line)) {
            ++ends;
            end_worker = std::stoi(m[4]);
            end_row = std::stoi(m[5]);
        }
    }
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(dones, 3);
    ASSERT_EQ(ends, 1);
    // Three distinct workers started rows, so the other workers that ran found nothing left to
    // claim.
    EXPECT_EQ(last_row.size(), 3u) << "two workers find nothing to do";
    // The end line's worker must be one that started a row and must name that worker's last row,
    // or 0 when it had none.
    EXPECT_EQ(end_row, last_row.contains(end_worker) ? last_row[end_worker] : 0);

    const auto log = rig.ui.log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_TRUE(std::regex_match(log.front(), std::regex(kStamp + "  准备开始采集宝贝……")));
    // The last two lines are the write success and then the package location.
    EXPECT_TRUE(std::regex_match(log[log.size() - 2], std::regex(kStamp + " 文件写成功！")));
    EXPECT_EQ(log.back().substr(log.back().find(" 数据包存放位置")),
              " 数据包存放位置" + file.string());
}

TEST(GenerationRunTest, RowsWithoutAnIdAreRemovedBeforeTheCount) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        int total;
        const char* end_text;
    };
    const Case cases[] = {
        {"some empty",
         {"1", "", "", "2", ""},
         2,
         "/2 个宝贝 下载完成！成功： 2 失败：0 正在写文件..."},
        // Nobody gets a row, so the writer names row 0.
        {"all empty", {"", "", ""}, 0, " 第：0/0 个宝贝 下载完成！成功： 0 失败：0 正在写文件..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        for (const auto& id : c.ids) {
            rig.list.add({"t" + id, "", "http://item/" + id, id});
        }
        const auto file = rig.choose_out();
        ASSERT_EQ(rig.run->start(), StartOutcome::Started);
        ASSERT_TRUE(rig.finish());
        ASSERT_EQ(rig.ui.completions().size(), 1u);
        EXPECT_EQ(rig.ui.completions().front().total, c.total);
        EXPECT_EQ(rig.log_with(c.end_text).size(), 1u);
        EXPECT_EQ(package_rows(file).size(), static_cast<std::size_t>(c.total));
        EXPECT_TRUE(rig.list.empty());
    }
}

TEST(GenerationRunTest, StopAnswers) {
    struct Case {
        const char* name;
        StopAnswer answer;
        bool pause_first;
        RunOutcome outcome;
        std::size_t written;  // rows in the package file; 0 with no file
        std::size_t kept;     // rows left in the list
        bool completion;      // a completion window opened
    };
    // "是" after a pause keeps the two finished rows and leaves six in the list. "否" abandons the
    // run and writes nothing. "取消" lets the run go on and finish all eight.
    const Case cases[] = {
        {"pause, then 是", StopAnswer::Yes, true, RunOutcome::Written, 2, 6, true},
        {"否", StopAnswer::No, false, RunOutcome::Abandoned, 0, 8, false},
        {"取消", StopAnswer::Cancel, false, RunOutcome::Written, 8, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.add_rows(8);
        const auto file = rig.choose_out();
        Gate gate;
        // Counts checkpoints that let an item go on past the gate; it must not grow once a stop
        // other than 取消 is answered.
        std::atomic<int> went_on{0};  // checkpoints that let an item go on after the gate
        rig.pipeline.before = [&](const ItemJob& job) {
            gate.pass(job);
            if (job.control.checkpoint()) {
                ++went_on;
            }
        };
        ASSERT_EQ(rig.run->start(), StartOutcome::Started);
        // The test expects five items held at once before any finishes.
        ASSERT_TRUE(eventually([&] { return gate.entered() == 5; }));
        // Rows 1 and 2 finish; their workers take rows 6 and 7.
        gate.open(1);
        gate.open(2);
        ASSERT_TRUE(eventually([&] { return gate.entered() == 7; }));
        // With the run paused, opening the gate lets all seven leave it; the checkpoint then holds
        // them.
        if (c.pause_first) {
            rig.run->pause();
            gate.open_all();
            ASSERT_TRUE(eventually([&] { return gate.passed() == 7; }));
        }
        // Snapshot taken before the stop; compared afterwards to prove that no held item resumed.
        const int went_on_before = went_on.load();

        rig.run->stop(c.answer);
        // 取消 keeps the run going; the gate must open or the items would wait until kLongWait.
        if (c.answer == StopAnswer::Cancel) {
            EXPECT_TRUE(rig.run->running());
            gate.open_all();
        }
        ASSERT_TRUE(rig.finish());

        EXPECT_EQ(rig.run->outcome(), c.outcome);
        EXPECT_EQ(rig.list.size(), c.kept);
        EXPECT_EQ(rig.ui.completions().size(), c.completion ? 1u : 0u);
        EXPECT_EQ(rig.ui.run_states(), (std::vector<bool>{true, false}));
        if (c.written > 0) {
            EXPECT_EQ(package_rows(file).size(), c.written);
            EXPECT_TRUE(rig.path.none_chosen());
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
            // An abandoned run keeps the chosen path, so a later start writes to the same file.
            EXPECT_EQ(rig.path.file(), file) << "the next run writes to the same file";
        }
        if (c.answer != StopAnswer::Cancel) {
            // Nothing went on after the stop: no new claim, no halted item resumed.
            EXPECT_EQ(gate.entered(), 7);
            EXPECT_EQ(went_on.load(), went_on_before);
            EXPECT_TRUE(rig.log_with(kLogWriting).empty());
        }
        if (c.answer == StopAnswer::Yes) {
            const RunCounts counts = rig.ui.completions().front();
            EXPECT_EQ(counts.total, 8);
            EXPECT_EQ(counts.successes, 2);
            EXPECT_EQ(counts.failures, 6);
            EXPECT_EQ(rig.list_ids().front(), id_of(3));
            EXPECT_EQ(rig.log_with(kLogWritten).size(), 1u);
        }
    }
}

// One row over the limit refuses the start before any item is claimed, with a single message.
TEST(GenerationRunTest, MoreThanOneThousandRowsDoNotStart) {
    Rig rig;
    rig.add_rows(kMaxRunRows + 1);
    EXPECT_EQ(rig.run->start(), StartOutcome::TooManyRows);
    ASSERT_EQ(rig.ui.messages().size(), 1u);
    EXPECT_EQ(rig.ui.messages().front().title, "提示");
    EXPECT_EQ(rig.ui.messages().front().text, kTooManyRowsText);
    // The default path is already in the box.
    EXPECT_EQ(rig.path.file().parent_path(),
              rig.desktop() / std::string(kDefaultPackageFolderName));
    EXPECT_FALSE(rig.run->running());
    EXPECT_EQ(rig.list.size(), static_cast<std::size_t>(kMaxRunRows + 1));
    EXPECT_TRUE(rig.pipeline.seen().empty());
}

// An empty list returns before anything is logged or shown. A rejected name then empties the path
// box, and start refuses with a second message after the one from choose.
TEST(GenerationRunTest, NothingHappensWithoutRowsOrWithAnEmptyPathBox) {
    Rig rig;
    EXPECT_EQ(rig.run->start(), StartOutcome::EmptyList);
    EXPECT_TRUE(rig.ui.log().empty());
    EXPECT_TRUE(rig.ui.messages().empty());
    EXPECT_TRUE(rig.path.none_chosen());

    // A rejected file name empties the box; such a run would write no file.
    rig.add_rows(2);
    EXPECT_FALSE(rig.path.choose((rig.home.path() / "my.dir" / "shop").string(), rig.ui));
    EXPECT_EQ(rig.run->start(), StartOutcome::NoPath);
    ASSERT_EQ(rig.ui.messages().size(), 2u);
    EXPECT_EQ(rig.ui.messages().back().text, kNoPathText);
    EXPECT_EQ(rig.list.size(), 2u);
    EXPECT_TRUE(rig.ui.run_states().empty());
}

// The package folder is never made, so writing fails; rows, path and the missing completion window
// show that nothing counts as done.
TEST(GenerationRunTest, AnUnwritablePackageKeepsEveryRowAndThePath) {
    Rig rig;
    rig.add_rows(2);
    const auto file = rig.choose_out(/*make_folder=*/false);
    ASSERT_EQ(rig.run->start(), StartOutcome::Started);
    ASSERT_TRUE(rig.finish());

    EXPECT_EQ(rig.run->outcome(), RunOutcome::WriteFailed);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(rig.list.size(), 2u);
    EXPECT_EQ(rig.path.file(), file);
    EXPECT_TRUE(rig.ui.completions().empty());
    EXPECT_EQ(rig.log_with(kLogWriteFailed).size(), 1u);
    EXPECT_TRUE(rig.log_with(kLogWritten).empty());
    ASSERT_EQ(rig.ui.messages().size(), 1u);
    EXPECT_EQ(rig.ui.messages().front().text, kWriteFailedText);
    EXPECT_EQ(rig.ui.run_states(), (std::vector<bool>{true, false}));

    // Once the folder exists the same rows go out on a second try.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(rig.run->start(), StartOutcome::Started);
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(rig.run->outcome(), RunOutcome::Written);
    EXPECT_EQ(package_rows(file).size(), 2u);
    EXPECT_TRUE(rig.list.empty());
}

}  // namespace
}  // namespace tovrel::generation

namespace tovrel::generation {
namespace {

// Pairs each id with its reason and sorts them, so comparisons do not depend on the order in which
// workers finished.
std::vector<std::string> report_ids(const std::filesystem::path& report) {
    std::vector<FailedRow> rows;
    EXPECT_TRUE(load_failure_report(report, &rows, nullptr));
    std::vector<std::string> ids;
    for (const FailedRow& row : rows)
        ids.push_back(row.row.id + ":" + row.reason);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A run logs each failure's reason once, after the row's own lines, and keeps the failed rows
// in the report; a retry runs only those rows and rewrites the report with their new outcome.
TEST(GenerationRunTest, ReasonsGoToTheLogAndTheReportAndARetryRunsOnlyTheFailedRows) {
    Rig rig;
    rig.add_rows(6);
    const auto report = rig.home.path() / "items_失败原因.txt";
    rig.pipeline.failing_ids = {id_of(2), id_of(4), id_of(5)};
    rig.choose_out();
    ASSERT_EQ(rig.run->start({.only_ids = {}, .failure_report = report}), StartOutcome::Started);
    ASSERT_TRUE(rig.finish());

    const auto log = rig.ui.log();
    const std::regex reason_line(kStamp +
                                 R"( 线程：(\d) 第：(\d)/6 个宝贝 失败原因：no title (\d))");
    int reasons = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(log[i], m, reason_line))
            continue;
        ++reasons;
        EXPECT_EQ(m[5], m[6]) << log[i];
        // The worker's own line for that row comes just before, with nothing of its in between.
        const std::string done =
            " 线程：" + m[4].str() + " 第：" + m[5].str() + "/6 个宝贝 下载完成！";
        bool found = false;
        // Walks back from i - 1 to 0. The first earlier line of the same worker must be its done
        // line for that row. Start lines have the worker right after the stamp with two spaces
        // after it; other lines have a space before it, hence two patterns.
        for (std::size_t j = i; j-- > 0 && !found;) {
            if (log[j].find(" 线程：" + m[4].str() + " ") != std::string::npos ||
                log[j].find("线程：" + m[4].str() + "  ") != std::string::npos) {
                EXPECT_NE(log[j].find(done), std::string::npos) << log[j];
                found = true;
            }
        }
        EXPECT_TRUE(found) << log[i];
    }
    EXPECT_EQ(reasons, 3);
    EXPECT_EQ(rig.log_with(" 失败的宝贝和原因已保存到" + report.string()).size(), 1u);
    EXPECT_EQ(report_ids(report),
              (std::vector<std::string>{id_of(2) + ":no title 2", id_of(4) + ":no title 4",
                                        id_of(5) + ":no title 5"}));
    // In a full run every row is taken from the list in order, so list_index is row - 1.
    for (const RowOutcome& row : rig.ui.rows())
        EXPECT_EQ(row.list_index, static_cast<std::size_t>(row.row - 1));

    // A row added since is not part of the retry; one row fails again, for its new reason.
    rig.list.add({"新宝贝", "1.00", "http://item/new", "777"});
    rig.pipeline.failing_ids = {id_of(4)};
    // Nothing is restored, since every failed row is still in the list.
    const RetryPlan plan = prepare_retry(report, rig.list);
    ASSERT_EQ(plan.outcome, RetryOutcome::Ready);
    EXPECT_EQ(plan.restored, 0u);
    rig.choose_out();
    const std::size_t seen_before = rig.pipeline.seen().size();
    ASSERT_EQ(rig.run->start({.only_ids = plan.ids, .failure_report = report}),
              StartOutcome::Started);
    ASSERT_TRUE(rig.finish());
    std::vector<std::string> retried;
    const auto seen = rig.pipeline.seen();
    // Only items seen since this start belong to the retry.
    for (std::size_t i = seen_before; i < seen.size(); ++i)
        retried.push_back(seen[i].id);
    std::sort(retried.begin(), retried.end());
    EXPECT_EQ(retried, (std::vector<std::string>{id_of(2), id_of(4), id_of(5)}));
    // Id 4 failed again and stays; the new row "777" was outside the retry and stays untouched.
    EXPECT_EQ(rig.list_ids(), (std::vector<std::string>{id_of(4), "777"}));
    ASSERT_EQ(rig.ui.completions().size(), 2u);
    EXPECT_EQ(rig.ui.completions().back().total, 3);
    // The retry numbers its rows 1 to 3; each outcome names the row's place in the list.
    const auto rows = rig.ui.rows();
    const auto again =
        std::find_if(rows.rbegin(), rows.rend(), [](const RowOutcome& r) { return !r.success; });
    ASSERT_NE(again, rows.rend());
    EXPECT_EQ(again->id, id_of(4));
    // When the retry starts the list holds ids 2, 4, 5 and 777, so id 4 sits at index 1 while its
    // retry row number is different.
    EXPECT_EQ(again->list_index, 1u);
    const std::vector<std::string> left = report_ids(report);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], id_of(4) + ":" + again->reason);

    // Once nothing fails, the report goes and there is nothing more to retry.
    rig.pipeline.failing_ids = {};
    rig.choose_out();
    ASSERT_EQ(
        rig.run->start({.only_ids = prepare_retry(report, rig.list).ids, .failure_report = report}),
        StartOutcome::Started);
    ASSERT_TRUE(rig.finish());
    EXPECT_FALSE(std::filesystem::exists(report));
    EXPECT_EQ(prepare_retry(report, rig.list).outcome, RetryOutcome::NothingFailed);
    EXPECT_EQ(rig.list_ids(), (std::vector<std::string>{"777"}));
}

// A row whose data named no leaf category is written, and says per row what it asks of the
// seller: in its outcome (the list's status) and in the completion window's counts.
TEST(GenerationRunTest, RowsWithoutTheirCategorySayItPerRow) {
    Rig rig;
    rig.add_rows(4);
    rig.pipeline.choose_ids = {id_of(1), id_of(3)};
    rig.pipeline.failing_ids = {id_of(4)};
    rig.choose_out();
    ASSERT_EQ(rig.run->start(), StartOutcome::Started);
    ASSERT_TRUE(rig.finish());

    std::map<std::string, RowOutcome> outcomes;
    for (const RowOutcome& row : rig.ui.rows())
        outcomes[row.id] = row;
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_TRUE(outcomes[id_of(1)].success);
    EXPECT_EQ(outcomes[id_of(1)].notice, "类目需在淘宝助理中选择");
    EXPECT_TRUE(outcomes[id_of(2)].success);
    EXPECT_EQ(outcomes[id_of(2)].notice, "");
    EXPECT_EQ(outcomes[id_of(3)].notice, "类目需在淘宝助理中选择");
    EXPECT_FALSE(outcomes[id_of(4)].success);
    EXPECT_EQ(outcomes[id_of(4)].notice, "");

    ASSERT_EQ(rig.ui.completions().size(), 1u);
    const RunCounts counts = rig.ui.completions().front();
    EXPECT_EQ(counts.successes, 3);
    EXPECT_EQ(counts.failures, 1);
    std::set<std::string> noticed;
    for (const RowOutcome& row : counts.noticed) {
        EXPECT_EQ(row.notice, "类目需在淘宝助理中选择");
        noticed.insert(row.id);
    }
    EXPECT_EQ(noticed, (std::set<std::string>{id_of(1), id_of(3)}));
}

}  // namespace
}  // namespace tovrel::generation
