#include "core/generation/run/generation_run.h"

#include <optional>
#include <system_error>
#include <utility>

#include "core/activity_log.h"
#include "core/generation/item/block_pages.h"
#include "core/generation/item/item_failure.h"
#include "core/generation/item/modern_item.h"
#include "core/generation/journal/journal_texts.h"
#include "core/generation/run/login_pause_log.h"
#include "core/generation/run/run_log.h"
#include "core/generation/run/run_texts.h"
#include "core/platform/desktop_folder.h"
#include "core/platform/file_system_sync.h"
#include "core/platform/free_memory.h"
#include "core/platform/run_paths.h"
#include "core/text/time_text.h"

namespace tovrel::generation {
namespace {

// A retry runs the rows of the ids asked for, the others stay as they are.
bool chosen(const RunRequest& request, const itemlist::ItemRow& row) {
    return request.only_ids.empty() || request.only_ids.contains(row.id);
}

}  // namespace

GenerationRun::GenerationRun(RunSetup setup)
    : m_setup(std::move(setup)), m_cancel(std::make_unique<web::CancelToken>()) {}

GenerationRun::~GenerationRun() {
    {
        std::lock_guard lock(m_lock);
        m_state.stopped = true;
        m_state.discarded = true;
    }
    m_control.halt();
    m_cancel->cancel();
    join_workers();
    // The program is closing mid-run: what is finished waits in the journal for the next start.
    m_journal.close();
}

StartOutcome GenerationRun::start(RunRequest request) {
    if (running()) {
        return StartOutcome::AlreadyRunning;
    }
    join_workers();
    // A run may meet replies of many megabytes; their memory must not stay with the workers.
    platform::map_large_blocks_apart();
    const StartOutcome checked = check_start(request);
    if (checked != StartOutcome::Started) {
        return checked;
    }
    const int total = prepare_run(std::move(request));
    start_workers(total);
    return StartOutcome::Started;
}

// Started when the run may start; otherwise what stood in its way, already told to the user.
StartOutcome GenerationRun::check_start(const RunRequest& request) {
    std::size_t asked = 0;
    for (const itemlist::ItemRow& row : m_setup.list.rows()) {
        asked += chosen(request, row) ? 1 : 0;
    }
    if (asked == 0) {
        return StartOutcome::EmptyList;
    }
    if (m_setup.path.none_chosen()) {
        const auto desktop = m_setup.desktop.empty() ? platform::desktop_folder() : m_setup.desktop;
        // A folder that cannot be made shows up when the file cannot be written.
        m_setup.path.choose_default(desktop, text::UnixTimeText(false));
    }
    if (asked > static_cast<std::size_t>(kMaxRunRows)) {
        m_setup.ui.show_message(kRunMessageTitle, kTooManyRowsText);
        return StartOutcome::TooManyRows;
    }
    // An empty path would write no file, and the finished rows would then leave the list.
    if (m_setup.path.empty()) {
        m_setup.ui.show_message(kRunMessageTitle, kNoPathText);
        return StartOutcome::NoPath;
    }
    return StartOutcome::Started;
}

// Everything a new run starts from; returns its number of rows.
int GenerationRun::prepare_run(RunRequest request) {
    itemlist::ItemList& list = m_setup.list;
    list.remove_empty_ids();
    // The run works on the rows as they are now; the list may change while it goes on.
    m_run_rows.clear();
    m_frozen = list.freeze();
    for (std::size_t index = 0; index < m_frozen.size(); ++index) {
        if (chosen(request, m_frozen[index].row)) {
            m_run_rows.push_back(index);
        }
    }
    m_request = std::move(request);
    ActivityLog(m_setup.ui).write(RunLog::Preparing);
    const int total = static_cast<int>(m_run_rows.size());
    {
        std::lock_guard lock(m_lock);
        m_state.reset(total);
    }
    std::error_code ignored;
    std::filesystem::create_directory(m_setup.path.picture_folder(), ignored);
    m_control.reset();
    m_category_answers.clear();
    m_category_answers.set_budget(web::kept_bytes_limit(m_setup.endpoints));
    m_journal_header = journal_header();
    m_journal_once = std::make_unique<std::once_flag>();
    m_cancel = std::make_unique<web::CancelToken>();
    return total;
}

void GenerationRun::start_workers(int total) {
    {
        std::lock_guard status(m_status_mutex);
        m_running = true;
        m_workers_left = kWorkerCount;
        m_outcome = RunOutcome::Running;
        m_counts = RunCounts{total, 0, 0, m_setup.path.package_folder(), {}};
    }
    // Before the workers, so that a run that ends at once cannot report idle first.
    m_setup.ui.run_state_changed(true);
    std::lock_guard threads(m_threads_mutex);
    for (int number = 1; number <= kWorkerCount; ++number) {
        m_threads.emplace_back(&GenerationRun::worker, this, number);
    }
}

void GenerationRun::worker(int number) {
    const ActivityLog log(m_setup.ui);
    open_journal_once(log);
    std::size_t pool_position = 0;
    int row = 0;
    while (m_control.checkpoint()) {
        const std::optional<RowClaim> claim = claim_row(number);
        if (!claim) {
            break;
        }
        row = claim->row;
        if (!run_row(number, *claim, next_credential(pool_position), log)) {
            break;
        }
    }
    leave(number, row);
}

// The first worker makes the journal, off the window's thread; the others wait for it.
void GenerationRun::open_journal_once(const ActivityLog& log) {
    std::call_once(*m_journal_once, [this, &log] {
        std::string error;
        if (!m_setup.home.empty() &&
            !m_journal.open(m_journal_header, platform::RunPaths(m_setup.home).journals_folder(),
                            &error)) {
            log.write(JournalLog::NotKept, {error});
        }
    });
}

// The next row for the worker; none once the run is stopped or every row is handed out.
std::optional<GenerationRun::RowClaim> GenerationRun::claim_row(int number) {
    std::lock_guard lock(m_lock);
    if (m_state.stopped || m_state.claimed >= m_state.total) {
        return std::nullopt;
    }
    const int row = ++m_state.claimed;
    m_state.last_row[number] = row;
    return RowClaim{row, m_state.total};
}

// Each worker walks the whole pool on its own, starting at the first entry.
const web::Credential* GenerationRun::next_credential(std::size_t& position) const {
    const auto& pool = m_setup.pool;
    if (pool.empty()) {
        return nullptr;
    }
    if (position == pool.size()) {
        position = 0;
    }
    return &pool.at(position++);
}

// One row through the pipeline, then into the rows, the journal and the window; false once
// the run is stopped (the row is then left as it is).
bool GenerationRun::run_row(int number, RowClaim claim, const web::Credential* credential,
                            const ActivityLog& log) {
    const std::size_t index = m_run_rows[static_cast<std::size_t>(claim.row - 1)];
    const itemlist::ItemRow item = m_frozen[index].row;
    log.write(RunLog::RowStart, {number, claim.row, claim.total, item.title});

    std::vector<std::filesystem::path> pictures;
    const ItemJob job = job_for(number, claim, item.id, credential, log, pictures);
    const ItemResult result = process_row(job, item);

    RowOutcome outcome{claim.row, item.id, item.title, false, {}, index};
    CollectedRow collected = collect_row(result, item, outcome);
    if (collected.stopped) {
        return false;
    }
    // On the disk before the window hears of it.
    if (outcome.success) {
        journal_row(collected.position, index, item.id, pictures, std::move(collected.row));
    }
    m_setup.ui.row_finished(outcome);
    log.write(RunLog::RowDone, {number, claim.row, claim.total});
    if (!outcome.success) {
        log.write(RunLog::RowFailed, {number, claim.row, claim.total, outcome.reason});
    }
    return true;
}

ItemJob GenerationRun::job_for(int number, RowClaim claim, const std::string& id,
                               const web::Credential* credential, const ActivityLog& log,
                               std::vector<std::filesystem::path>& pictures) {
    const web::WebContext web{m_setup.cookies, m_setup.endpoints, m_cancel.get(), web::kNoDeadline,
                              m_setup.politeness};
    return ItemJob{.num_id = id,
                   .worker = number,
                   .row = claim.row,
                   .total = claim.total,
                   .credential = credential,
                   .control = m_control,
                   .web = web,
                   .log = log,
                   .options = m_setup.options,
                   .home = m_setup.home,
                   .picture_folder = m_setup.path.picture_folder(),
                   .category_answers = &m_category_answers,
                   .pictures_written = &pictures};
}

// Under the RunLock: the row joins the package's rows, or the failed rows with its reason.
GenerationRun::CollectedRow GenerationRun::collect_row(const ItemResult& result,
                                                       const itemlist::ItemRow& item,
                                                       RowOutcome& outcome) {
    CollectedRow collected;
    std::lock_guard lock(m_lock);
    collected.stopped = m_state.stopped;
    if (collected.stopped) {
        return collected;
    }
    outcome.success =
        AppendRow(m_state.rows, result.record, m_setup.options.settings().package_variant,
                  m_setup.endpoints.MallItemHost);
    if (outcome.success) {
        collected.position = m_state.rows.size() - 1;
        collected.row = m_state.rows.rows().back();
        ++m_state.successes;
        m_state.written.push_back(outcome.list_index);
        if (result.category_to_choose) {
            outcome.notice = std::string(kCategoryToChoose);
            m_state.noticed.push_back(outcome);
        }
    } else {
        // Every failed row names a reason, even from a pipeline that gave none.
        outcome.reason = result.reason.empty()
                             ? std::string(item_failure_text(ItemFailure::NoTitle))
                             : result.reason;
        m_state.failed.push_back(outcome);
        m_state.report.push_back(FailedRow{item, outcome.reason});
    }
    return collected;
}

// The last worker to leave ends the run; until it has, the run still counts as running.
void GenerationRun::leave(int number, int row) {
    {
        std::lock_guard lock(m_lock);
        ++m_state.finished;
    }
    bool last = false;
    {
        std::lock_guard status(m_status_mutex);
        last = --m_workers_left == 0;
    }
    if (last) {
        end_of_run(number, row);
    }
    m_status_changed.notify_all();
}

// An item that met a block page is not done: the worker holds until the pause ends and asks
// it again, as often as it meets one. Each repeat waits for a resume, so this is no busy loop.
ItemResult GenerationRun::process_row(const ItemJob& job, const itemlist::ItemRow& item) {
    for (;;) {
        int resumes_before = 0;
        {
            std::lock_guard lock(m_lock);
            resumes_before = m_state.login_resumes;
        }
        ItemResult result = m_setup.pipeline.process(job);
        if (result.block_page == BlockPage::None ||
            !hold_for_login(job, item, result, resumes_before)) {
            return result;
        }
    }
}

// True when the item is to be asked again; false once the run is stopped (then the caller's
// stop check leaves the item as it is).
bool GenerationRun::hold_for_login(const ItemJob& job, const itemlist::ItemRow& item,
                                   const ItemResult& result, int resumes_before) {
    const BlockPage page = result.block_page;
    bool first = false;
    {
        std::lock_guard lock(m_lock);
        if (m_state.stopped)
            return false;
        // Asked before the latest login: ask once more with the new cookies before pausing.
        if (!m_state.login_pause && m_state.login_resumes != resumes_before)
            return true;
        first = !m_state.login_pause;
        m_state.login_pause = true;
        m_control.pause();
    }
    if (first) {
        job.log.write(LoginPauseLog::Paused,
                      {job.worker, job.row, job.total, block_page_name(page)});
        const LoginPause pause{std::string(block_page_name(page)), job.row, item.id, item.title,
                               result.verification_address};
        if (!m_setup.ui.run_paused_for_login(pause)) {
            job.log.write(LoginPauseLog::NoAnswer);
            stop(StopAnswer::Yes);
        }
    }
    return m_control.checkpoint();
}

// Runs on the last worker to leave: from here on the run's state has this caller as its only
// user.
void GenerationRun::end_of_run(int worker, int row) {
    bool stopped = false;
    bool discarded = false;
    StopAnswer answer = StopAnswer::No;
    {
        std::lock_guard lock(m_lock);
        stopped = m_state.stopped;
        discarded = m_state.discarded;
        answer = m_state.stop_answer;
    }
    if (discarded) {
        m_journal.close();
        finish(RunOutcome::Abandoned, false);
        return;
    }
    if (stopped && answer != StopAnswer::Yes) {
        m_journal.remove();
        finish(RunOutcome::Abandoned, true);
        return;
    }
    const bool written = write_package(!stopped, worker, row);
    if (written) {
        write_failure_report();
        std::vector<std::uint64_t> keys;
        for (const std::size_t index : m_state.written) {
            keys.push_back(m_frozen[index].key);
        }
        m_setup.list.remove_frozen(keys);
        m_journal.remove();
        m_setup.ui.open_completion_window(counts());
    } else {
        // The rows stay in the journal; the next start offers them again.
        m_journal.close();
    }
    finish(written ? RunOutcome::Written : RunOutcome::WriteFailed, true);
}

bool GenerationRun::write_package(bool at_end, int worker, int row) {
    const ActivityLog log(m_setup.ui);
    RunCounts now;
    {
        std::lock_guard lock(m_lock);
        m_state.failures = m_state.total - m_state.successes;
        now = RunCounts{m_state.total,    m_state.successes,
                        m_state.failures, m_setup.path.package_folder(),
                        m_state.failed,   m_state.noticed};
    }
    {
        std::lock_guard status(m_status_mutex);
        m_counts = now;
    }
    if (m_setup.post_process) {
        m_setup.post_process(m_state.rows, at_end);
    }
    if (at_end) {
        log.write(RunLog::RunEnd, {worker, row, now.total, now.successes, now.failures});
    }
    // Pictures are written without a flush each; they reach the disk together here, before the
    // package that names them.
    platform::sync_file_system(m_setup.path.picture_folder());
    const auto file = m_setup.path.file();
    std::string error;
    if (!write_package_file(file, m_state.rows, m_setup.options.settings().package_variant,
                            &error)) {
        log.write(RunLog::WriteFailed, {error});
        m_setup.ui.show_message(kRunMessageTitle, kWriteFailedText);
        return false;
    }
    log.write(RunLog::Written);
    log.write(RunLog::Location, {file.string()});
    m_setup.path.forget_choice();
    return true;
}

// Off the window's thread, like the package: the last worker writes it.
void GenerationRun::write_failure_report() {
    const auto& file = m_request.failure_report;
    if (file.empty()) {
        return;
    }
    const ActivityLog log(m_setup.ui);
    std::string error;
    if (!save_failure_report(file, m_state.report, &error)) {
        log.write(RunLog::ReportFailed, {error});
    } else if (!m_state.report.empty()) {
        log.write(RunLog::Report, {file.string()});
    }
}

std::vector<itemlist::ItemRow> GenerationRun::frozen_rows() const {
    std::vector<itemlist::ItemRow> rows;
    rows.reserve(m_frozen.size());
    for (const itemlist::FrozenRow& frozen : m_frozen) {
        rows.push_back(frozen.row);
    }
    return rows;
}

JournalHeader GenerationRun::journal_header() const {
    const OptionControls controls = m_setup.options.get();
    return JournalHeader{
        .variant = m_setup.options.settings().package_variant,
        .package_file = m_setup.path.file(),
        .picture_folder = m_setup.path.picture_folder(),
        .list_file = m_setup.list_file,
        .remove_promotion_tables = controls.remove_promotion_tables,
        .link_handling = controls.link_handling,
        .link_replacement = controls.link_replacement,
        .rows = frozen_rows(),
    };
}

void GenerationRun::journal_row(std::size_t position, std::size_t index, const std::string& id,
                                const std::vector<std::filesystem::path>& pictures,
                                PackageRow row) {
    JournalRow record{position, index, id, {}, std::move(row)};
    const auto folder = m_journal_header.picture_folder;
    for (const auto& file : pictures) {
        record.pictures.push_back(file.lexically_relative(folder).generic_string());
    }
    // A journal that cannot take the row leaves the run as it would be without one.
    m_journal.append(record);
}

void GenerationRun::finish(RunOutcome outcome, bool tell_window) {
    {
        std::lock_guard status(m_status_mutex);
        m_running = false;
        m_outcome = outcome;
    }
    if (tell_window) {
        m_setup.ui.run_state_changed(false);
    }
    m_status_changed.notify_all();
}

void GenerationRun::pause() {
    if (running()) {
        m_control.pause();
    }
}

void GenerationRun::resume() {
    bool after_login = false;
    {
        std::lock_guard lock(m_lock);
        after_login = m_state.login_pause;
        if (after_login) {
            m_state.login_pause = false;
            ++m_state.login_resumes;
        }
        m_control.resume();
    }
    if (after_login)
        ActivityLog(m_setup.ui).write(LoginPauseLog::Resumed);
}

bool GenerationRun::paused() const {
    return m_control.paused();
}

bool GenerationRun::paused_for_login() const {
    std::lock_guard lock(m_lock);
    return m_state.login_pause && !m_state.stopped;
}

void GenerationRun::stop(StopAnswer answer) {
    if (answer == StopAnswer::Cancel || !running()) {
        return;
    }
    {
        std::lock_guard lock(m_lock);
        // Once every worker has left, the end of the run is already under way.
        if (m_state.stopped || m_state.finished >= kWorkerCount) {
            return;
        }
        m_state.stopped = true;
        m_state.stop_answer = answer;
    }
    // Halted before cancelled, so a worker woken from a cancelled transfer already sees the
    // stop and logs nothing of the step it was in; neither call waits for a worker.
    m_control.halt();
    m_cancel->cancel();
}

void GenerationRun::join_workers() {
    std::lock_guard threads(m_threads_mutex);
    for (auto& thread : m_threads) {
        if (!thread.joinable()) {
            continue;
        }
        // A window that starts the next run from inside the completion call would be on a
        // worker; that worker cannot wait for itself.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
    m_threads.clear();
}

bool GenerationRun::running() const {
    std::lock_guard status(m_status_mutex);
    return m_running;
}

bool GenerationRun::wait_until_idle(std::chrono::milliseconds timeout) {
    std::unique_lock status(m_status_mutex);
    const bool idle = m_status_changed.wait_for(status, timeout, [this] { return !m_running; });
    status.unlock();
    if (idle) {
        // Only once every worker has left; the last one may still be returning.
        std::unique_lock left(m_status_mutex);
        if (m_workers_left == 0) {
            left.unlock();
            join_workers();
        }
    }
    return idle;
}

RunOutcome GenerationRun::outcome() const {
    std::lock_guard status(m_status_mutex);
    return m_outcome;
}

RunCounts GenerationRun::counts() const {
    std::lock_guard status(m_status_mutex);
    return m_counts;
}

}  // namespace tovrel::generation
