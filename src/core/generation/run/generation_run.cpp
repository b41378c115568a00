#include "core/generation/run/generation_run.h"

#include <system_error>
#include <utility>

#include "core/activity_log.h"
#include "core/generation/run/run_log.h"
#include "core/generation/run/run_texts.h"
#include "core/platform/desktop_folder.h"
#include "core/platform/file_system_sync.h"
#include "core/text/time_text.h"

namespace tovrel::generation {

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
}

StartOutcome GenerationRun::start() {
    if (running()) {
        return StartOutcome::AlreadyRunning;
    }
    join_workers();
    Ui& ui = m_setup.ui;
    itemlist::ItemList& list = m_setup.list;
    if (list.empty()) {
        return StartOutcome::EmptyList;
    }
    if (m_setup.path.none_chosen()) {
        const auto desktop = m_setup.desktop.empty() ? platform::desktop_folder() : m_setup.desktop;
        // A folder that cannot be made shows up when the file cannot be written.
        m_setup.path.choose_default(desktop, text::UnixTimeText(false));
    }
    if (list.size() > static_cast<std::size_t>(kMaxRunRows)) {
        ui.show_message(kRunMessageTitle, kTooManyRowsText);
        return StartOutcome::TooManyRows;
    }
    // An empty path would write no file, and the finished rows would then leave the list.
    if (m_setup.path.empty()) {
        ui.show_message(kRunMessageTitle, kNoPathText);
        return StartOutcome::NoPath;
    }
    list.remove_empty_ids();
    ActivityLog(ui).write(RunLog::Preparing);
    const int total = static_cast<int>(list.size());
    {
        std::lock_guard lock(m_lock);
        m_state.reset(total);
    }
    std::error_code ignored;
    std::filesystem::create_directory(m_setup.path.picture_folder(), ignored);
    m_control.reset();
    m_category_answers.clear();
    m_cancel = std::make_unique<web::CancelToken>();
    {
        std::lock_guard status(m_status_mutex);
        m_running = true;
        m_workers_left = kWorkerCount;
        m_outcome = RunOutcome::Running;
        m_counts = RunCounts{total, 0, 0, m_setup.path.package_folder(), {}};
    }
    // Before the workers, so that a run that ends at once cannot report idle first.
    ui.run_state_changed(true);
    std::lock_guard threads(m_threads_mutex);
    for (int number = 1; number <= kWorkerCount; ++number) {
        m_threads.emplace_back(&GenerationRun::worker, this, number);
    }
    return StartOutcome::Started;
}

void GenerationRun::worker(int number) {
    const ActivityLog log(m_setup.ui);
    const auto& pool = m_setup.pool;
    std::size_t pool_position = 0;
    int row = 0;
    while (m_control.checkpoint()) {
        int total = 0;
        {
            std::lock_guard lock(m_lock);
            if (m_state.stopped || m_state.claimed >= m_state.total) {
                break;
            }
            row = ++m_state.claimed;
            total = m_state.total;
            m_state.last_row[number] = row;
        }
        // Each worker walks the whole pool on its own, starting at the first entry.
        const shell::Credential* credential = nullptr;
        if (!pool.empty()) {
            if (pool_position == pool.size()) {
                pool_position = 0;
            }
            credential = &pool.at(pool_position++);
        }
        const std::size_t index = static_cast<std::size_t>(row - 1);
        const auto item = m_setup.list.row(index).value_or(itemlist::ItemRow{});
        log.write(RunLog::RowStart, {number, row, total, item.title});

        const web::WebContext web{m_setup.cookies, m_setup.endpoints, m_setup.ui,
                                  m_cancel.get(),  web::kNoDeadline,  m_setup.politeness};
        const ItemJob job{item.id,
                          number,
                          row,
                          total,
                          credential,
                          m_control,
                          web,
                          log,
                          &m_setup.options,
                          m_setup.home,
                          m_setup.path.picture_folder(),
                          &m_category_answers};
        const ItemResult result = m_setup.pipeline.process(job);

        RowOutcome outcome{row, item.id, item.title, false, {}};
        bool stopped = false;
        {
            std::lock_guard lock(m_lock);
            stopped = m_state.stopped;
            if (!stopped) {
                outcome.success = AppendRow(m_state.rows, result.record,
                                            m_setup.options.settings().package_variant,
                                            m_setup.endpoints.MallItemHost);
                if (outcome.success) {
                    ++m_state.successes;
                    m_state.written.push_back(index);
                } else {
                    outcome.reason = result.reason;
                    m_state.failed.push_back(outcome);
                }
            }
        }
        if (stopped) {
            break;
        }
        m_setup.ui.row_finished(outcome);
        log.write(RunLog::RowDone, {number, row, total});
    }
    {
        std::lock_guard lock(m_lock);
        ++m_state.finished;
    }
    bool last = false;
    {
        std::lock_guard status(m_status_mutex);
        last = --m_workers_left == 0;
    }
    // The last worker to leave ends the run; until it has, the run still counts as running.
    if (last) {
        end_of_run(number, row);
    }
    m_status_changed.notify_all();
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
        finish(RunOutcome::Abandoned, false);
        return;
    }
    if (stopped && answer != StopAnswer::Yes) {
        finish(RunOutcome::Abandoned, true);
        return;
    }
    const bool written = write_package(!stopped, worker, row);
    if (written) {
        m_setup.list.remove_rows(m_state.written);
        m_setup.ui.open_completion_window(counts());
    }
    finish(written ? RunOutcome::Written : RunOutcome::WriteFailed, true);
}

bool GenerationRun::write_package(bool at_end, int worker, int row) {
    const ActivityLog log(m_setup.ui);
    RunCounts now;
    {
        std::lock_guard lock(m_lock);
        m_state.failures = m_state.total - m_state.successes;
        now = RunCounts{m_state.total, m_state.successes, m_state.failures,
                        m_setup.path.package_folder(), m_state.failed};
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
    m_control.resume();
}

bool GenerationRun::paused() const {
    return m_control.paused();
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
    // Cancel first: no worker holds the run's lock across a transfer, so nothing here waits.
    m_cancel->cancel();
    m_control.halt();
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
