#include "core/generation/run/generation_run.h"

#include <system_error>
#include <utility>

#include "core/activity_log.h"
#include "core/generation/run/run_texts.h"
#include "core/platform/desktop_folder.h"
#include "core/text/time_text.h"

namespace tovrel::generation {
namespace {

// How often a stop that waits for the workers lets the window breathe.
constexpr std::chrono::milliseconds kBreathInterval{20};

std::string decimal(int value) {
    return std::to_string(value);
}

}  // namespace

GenerationRun::GenerationRun(RunSetup setup)
    : m_setup(std::move(setup)), m_cancel(std::make_unique<web::CancelToken>()) {}

GenerationRun::~GenerationRun() {
    {
        std::lock_guard lock(m_lock);
        m_state.stopped = true;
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
    if (m_setup.path.holds_hint()) {
        const auto desktop = m_setup.desktop.empty() ? platform::DesktopFolder() : m_setup.desktop;
        // A folder that cannot be made shows up when the file cannot be written.
        m_setup.path.choose_default(desktop, text::UnixTimeText(false));
    }
    if (list.size() > static_cast<std::size_t>(kMaxRunRows)) {
        ui.show_message(kRunMessageTitle, kTooManyRowsText);
        return StartOutcome::TooManyRows;
    }
    // An empty box would write no file, and the finished rows would then leave the list.
    if (m_setup.path.empty()) {
        ui.show_message(kRunMessageTitle, kNoPathText);
        return StartOutcome::NoPath;
    }
    list.remove_empty_ids();
    ActivityLog(ui).append(kLogPreparing);
    const int total = static_cast<int>(list.size());
    // Selection marks are how a run tells the written rows; none may be left from before.
    list.clear_selection();
    {
        std::lock_guard lock(m_lock);
        m_state.reset(total);
    }
    std::error_code ignored;
    std::filesystem::create_directory(m_setup.path.picture_folder(), ignored);
    m_control.reset();
    m_cancel = std::make_unique<web::CancelToken>();
    {
        std::lock_guard status(m_status_mutex);
        m_running = true;
        m_workers_left = kWorkerCount;
        m_outcome = RunOutcome::Running;
        m_counts = RunCounts{total, 0, 0, m_setup.path.package_folder()};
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
        const auto item =
            m_setup.list.row(static_cast<std::size_t>(row - 1)).value_or(itemlist::ItemRow{});
        log.append({kLogWorker, decimal(number), kLogStartRow, decimal(row), "/", decimal(total),
                    kLogStartRowEnd, item.title});

        const web::WebContext web{m_setup.cookies, m_setup.endpoints, m_setup.ui, m_cancel.get()};
        const ItemJob job{
            item.id,    number,           row,          total,
            credential, m_control,        web,          log,
            &m_lock,    &m_setup.options, m_setup.home, m_setup.path.picture_folder()};
        const ItemRecord record = m_setup.pipeline.process(job);

        bool stopped = false;
        {
            std::lock_guard lock(m_lock);
            stopped = m_state.stopped;
            if (!stopped && AppendRow(m_state.rows, record, m_setup.options.settings().version,
                                      m_setup.endpoints.MallItemHost)) {
                ++m_state.successes;
                m_setup.list.set_selected(static_cast<std::size_t>(row - 1));
            }
        }
        if (stopped) {
            break;
        }
        log.append({kLogDoneWorker, decimal(number), kLogDoneRow, decimal(row), "/", decimal(total),
                    kLogDoneRowEnd});
    }
    bool last = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_state.stopped) {
            last = ++m_state.finished == kWorkerCount;
        }
    }
    if (last) {
        end_of_run(number, row);
    }
    {
        std::lock_guard status(m_status_mutex);
        --m_workers_left;
    }
    m_status_changed.notify_all();
}

void GenerationRun::end_of_run(int worker, int row) {
    const bool written = write_package(true, worker, row);
    if (written) {
        m_setup.list.delete_selected();
        m_setup.ui.open_completion_window(counts());
    } else {
        m_setup.list.clear_selection();
    }
    finish(written ? RunOutcome::Written : RunOutcome::WriteFailed);
}

// Called once the stopped flag is set or every worker has finished: from then on the buffer has
// this caller as its only user.
bool GenerationRun::write_package(bool at_end, int worker, int row) {
    const ActivityLog log(m_setup.ui);
    RunCounts now;
    {
        std::lock_guard lock(m_lock);
        m_state.failures = m_state.total - m_state.successes;
        now = RunCounts{m_state.total, m_state.successes, m_state.failures,
                        m_setup.path.package_folder()};
    }
    {
        std::lock_guard status(m_status_mutex);
        m_counts = now;
    }
    if (m_setup.post_process) {
        m_setup.post_process(m_state.rows, at_end);
    }
    if (at_end) {
        log.append({kLogEndWorker, decimal(worker), kLogDoneRow, decimal(row), "/",
                    decimal(now.total), kLogEndSuccesses, decimal(now.successes), kLogEndFailures,
                    decimal(now.failures), kLogWriting});
    }
    const auto file = m_setup.path.file();
    std::string error;
    if (!write_package_file(file, m_state.rows, m_setup.options.settings().version, &error)) {
        log.append({kLogWriteFailed, error});
        m_setup.ui.show_message(kRunMessageTitle, kWriteFailedText);
        return false;
    }
    log.append(kLogWritten);
    log.append({kLogLocation, file.string()});
    m_setup.path.reset_hint();
    return true;
}

void GenerationRun::finish(RunOutcome outcome) {
    {
        std::lock_guard status(m_status_mutex);
        m_running = false;
        m_outcome = outcome;
    }
    m_setup.ui.run_state_changed(false);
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
        // Once the last worker has finished, the end of the run is already under way.
        if (m_state.stopped || m_state.finished >= kWorkerCount) {
            return;
        }
        m_state.stopped = true;
    }
    m_control.halt();
    m_cancel->cancel();
    RunOutcome outcome = RunOutcome::Abandoned;
    if (answer == StopAnswer::Yes) {
        const bool written = write_package(false, 0, 0);
        if (written) {
            m_setup.list.delete_selected();
            m_setup.ui.open_completion_window(counts());
        }
        outcome = written ? RunOutcome::Written : RunOutcome::WriteFailed;
    }
    if (outcome != RunOutcome::Written) {
        m_setup.list.clear_selection();
    }
    end_workers();
    finish(outcome);
}

void GenerationRun::end_workers() {
    std::unique_lock status(m_status_mutex);
    while (m_workers_left > 0) {
        m_status_changed.wait_for(status, kBreathInterval);
        status.unlock();
        m_setup.ui.breathe();
        status.lock();
    }
    status.unlock();
    join_workers();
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
