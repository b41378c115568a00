#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/activity_log.h"
#include "core/generation/item_contract.h"
#include "core/generation/journal/run_journal.h"
#include "core/generation/package/package_path.h"
#include "core/generation/package/package_writer.h"
#include "core/generation/run/run_state.h"
#include "core/generation/run_control.h"
#include "core/itemlist/item_list.h"
#include "core/options_snapshot.h"
#include "core/ui.h"
#include "core/web/cancel_token.h"
#include "core/web/cookie_store.h"
#include "core/web/credential_pool.h"
#include "core/web/endpoints.h"

namespace tovrel::generation {

/// What a run works with; everything referenced must outlive the run. Build it with designated
/// initialisers: RunSetup{.ui = ui, .list = list, ...}.
struct RunSetup {
    Ui& ui;
    itemlist::ItemList& list;
    PackagePath& path;                 ///< the chosen package path; none: the default
    const web::CredentialPool& pool;   ///< read-only while the run goes on
    const OptionsSnapshot& options;    ///< Settings (package variant) and option controls
    ItemPipeline& pipeline;            ///< the per-item work
    web::CookieStore& cookies;         ///< the program's cookie store, for the item steps
    const web::Endpoints& endpoints;   ///< outside hosts (MallItemHost for the 4.X item link)
    PostProcessRowsHook post_process;  ///< run over the rows before they are written; may be empty
    std::filesystem::path desktop;     ///< where the default folder goes; empty: the user's desktop
    std::filesystem::path home = {};   ///< run directory (category cache in options/)
    /// The list file the rows came from, named in the run's journal; empty: the window's list.
    std::filesystem::path list_file = {};
    web::Politeness* politeness = nullptr;  ///< spacing and proxy of the requests; null: none
};

/// What one start asks for beyond the setup.
struct RunRequest {
    /// Only the rows with these ids run (a retry of the failed rows); empty runs every row.
    std::set<std::string> only_ids;
    /// Where the failure report goes after a written run; empty keeps none.
    std::filesystem::path failure_report;
};

/// How a start request ended.
enum class StartOutcome {
    Started,         ///< the workers are running
    EmptyList,       ///< the list has no rows (none of the ids asked for); nothing happened
    TooManyRows,     ///< more than 1000 rows; the limit message was shown
    NoPath,          ///< a rejected choice left an empty path; a message was shown
    AlreadyRunning,  ///< a run is in progress
};

/// How the latest run ended.
enum class RunOutcome {
    None,         ///< no run yet
    Running,      ///< the run is in progress
    Written,      ///< the package file was written (at the end, or on a stop answered 是)
    WriteFailed,  ///< the package file could not be written; every row stayed in the list
    Abandoned,    ///< stopped with 否: nothing written, every row kept
};

/// A generation run: five workers share the rows of the item list, process each item through
/// the pipeline, report each finished row and collect the rows. The last worker to leave ends
/// the run: it writes the package (unless a stop said 否), removes the written rows from the
/// list, opens the completion window and reports the run's end — after a stop just as after
/// the last row. With a run directory, each finished row also goes to the run's journal on the
/// disk at once; the journal is removed when the package is written or a stop said 否, and kept
/// for the next start when the run ends any other way. Control it from one thread (the window's, or
/// the command line's main thread); no call blocks on the network or the disk.
class GenerationRun {
public:
    explicit GenerationRun(RunSetup setup);
    /// Ends a run in progress as a stop answered 否 would, without touching the window.
    ~GenerationRun();
    GenerationRun(const GenerationRun&) = delete;
    GenerationRun& operator=(const GenerationRun&) = delete;

    /// "生成数据包": checks the list and the path box, prepares the run and starts the workers.
    /// A written run rewrites the request's failure report with the rows that failed (removes
    /// it when none did); a run that writes no package leaves the report as it was.
    StartOutcome start(RunRequest request = {});
    /// "暂停": halts every worker at its next checkpoint.
    void pause();
    /// "继续": lets the halted workers go on where they were; after a pause at a login or
    /// verification page, the items that met it are asked again, with the cookies of now.
    void resume();
    /// True while the run is paused.
    bool paused() const;
    /// True while the run is paused because an item met a login or verification page.
    bool paused_for_login() const;
    /// "停止" with the user's answer to the stop question: 是 writes the finished rows, 否 writes
    /// nothing, 取消 does nothing. Cancels the transfers in flight and returns at once; the
    /// workers leave their items and the last of them ends the run.
    void stop(StopAnswer answer);

    /// True from a successful start until the run has ended or been stopped.
    bool running() const;
    /// Waits until the run is no longer running; false when the timeout passed first.
    bool wait_until_idle(std::chrono::milliseconds timeout);
    /// How the latest run ended (Running while it goes on).
    RunOutcome outcome() const;
    /// The counts of the latest written package (or of the run so far).
    RunCounts counts() const;
    /// The RunLock: guards the RunState; item steps take it for work they share.
    std::mutex& run_lock() { return m_lock; }

private:
    // A row handed to a worker: its number and the rows of the run.
    struct RowClaim {
        int row = 0;
        int total = 0;
    };
    // What became of a finished row under the RunLock.
    struct CollectedRow {
        bool stopped = false;      // the run was stopped: the row is left as it is
        std::size_t position = 0;  // the row's place among the package's rows
        PackageRow row;            // the row as the package holds it, for the journal
    };

    StartOutcome check_start(const RunRequest& request);
    int prepare_run(RunRequest request);
    void start_workers(int total);
    void worker(int number);
    void open_journal_once(const ActivityLog& log);
    std::optional<RowClaim> claim_row(int number);
    const web::Credential* next_credential(std::size_t& position) const;
    bool run_row(int number, RowClaim claim, const web::Credential* credential,
                 const ActivityLog& log);
    ItemJob job_for(int number, RowClaim claim, const std::string& id,
                    const web::Credential* credential, const ActivityLog& log,
                    std::vector<std::filesystem::path>& pictures);
    CollectedRow collect_row(const ItemResult& result, const itemlist::ItemRow& item,
                             RowOutcome& outcome);
    void leave(int number, int row);
    ItemResult process_row(const ItemJob& job, const itemlist::ItemRow& item);
    bool hold_for_login(const ItemJob& job, const itemlist::ItemRow& item, const ItemResult& result,
                        int resumes_before);
    void end_of_run(int worker, int row);
    bool write_package(bool at_end, int worker, int row);
    void write_failure_report();
    void finish(RunOutcome outcome, bool tell_window);
    void join_workers();
    std::vector<itemlist::ItemRow> frozen_rows() const;
    JournalHeader journal_header() const;
    void journal_row(std::size_t position, std::size_t index, const std::string& id,
                     const std::vector<std::filesystem::path>& pictures, PackageRow row);

    RunSetup m_setup;

    mutable std::mutex m_lock;  // the RunLock
    RunState m_state;
    RunRequest m_request;                       // of the current run; set before its workers start
    std::vector<itemlist::FrozenRow> m_frozen;  // the list as the run froze it at its start
    std::vector<std::size_t> m_run_rows;        // index in m_frozen of each row number, from row 1

    RunControl m_control;
    std::unique_ptr<web::CancelToken> m_cancel;
    CategoryAnswers m_category_answers;  // the API-tools answers of the current run
    RunJournal m_journal;                // every finished row on the disk as it finishes
    JournalHeader m_journal_header;      // taken at the start, written by the first worker
    std::unique_ptr<std::once_flag> m_journal_once;

    std::mutex m_threads_mutex;
    std::vector<std::thread> m_threads;

    mutable std::mutex m_status_mutex;
    std::condition_variable m_status_changed;
    bool m_running = false;
    int m_workers_left = 0;
    RunOutcome m_outcome = RunOutcome::None;
    RunCounts m_counts;
};

}  // namespace tovrel::generation
