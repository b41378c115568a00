#include "gui/base/background_job.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <chrono>
#include <memory>

namespace tovrel::gui {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(5);

// The job behind run_in_background(); only the window's thread touches it.
std::unique_ptr<BackgroundJob>& the_program_job() {
    static std::unique_ptr<BackgroundJob> job;
    return job;
}

// True while the application object is being torn down: no events are handled then, and the
// program job's work never waits for the window anyway.
bool g_application_ending = false;

void wait_as_the_application_ends() {
    g_application_ending = true;
    wait_for_background_work();
}

}  // namespace

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    shut_down();
}

bool BackgroundJob::start(std::function<void()> work, std::function<void()> done) {
    if (m_closing)
        return false;
    m_waiting.push_back({std::move(work), std::move(done)});
    if (!m_busy)
        run_next();
    return true;
}

void BackgroundJob::run_next() {
    Piece piece = std::move(m_waiting.front());
    m_waiting.pop_front();
    join();
    m_busy = true;
    m_returned = false;
    m_thread = std::thread([this, piece = std::move(piece)]() mutable {
        piece.work();
        // The queued call is posted before the flag is set, so shut_down() cannot return in
        // between and leave it to a destroyed object (Qt drops calls to a destroyed receiver).
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(piece.done)] {
                // After shut_down() the thread is joined already, and a later one may run.
                if (m_closing)
                    return;
                join();
                m_busy = false;
                if (done)
                    done();
                emit finished();
                if (!m_busy && !m_closing && !m_waiting.empty())
                    run_next();
            },
            Qt::QueuedConnection);
        m_returned = true;
    });
}

void BackgroundJob::shut_down() {
    m_closing = true;
    for (;;) {
        while (!m_returned) {
            // Only the queued calls the work itself waits for; no clicks meanwhile.
            if (!g_application_ending)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            std::this_thread::sleep_for(kWaitStep);
        }
        join();
        if (m_waiting.empty())
            break;
        // Work given before the closing still runs: a save the user asked for is written.
        run_next();
    }
    m_busy = false;
}

void BackgroundJob::join() {
    if (m_thread.joinable())
        m_thread.join();
}

namespace detail {

BackgroundJob& program_job() {
    std::unique_ptr<BackgroundJob>& job = the_program_job();
    if (!job) {
        static const bool waits_at_the_end = [] {
            qAddPostRoutine(wait_as_the_application_ends);
            return true;
        }();
        (void)waits_at_the_end;
        job = std::make_unique<BackgroundJob>();
    }
    return *job;
}

}  // namespace detail

void wait_for_background_work() {
    // Taken first: a later run_in_background() starts a new job.
    std::unique_ptr<BackgroundJob> job = std::move(the_program_job());
    if (job)
        job->shut_down();
}

}  // namespace tovrel::gui
