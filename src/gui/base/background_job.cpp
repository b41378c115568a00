#include "gui/base/background_job.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <chrono>
#include <utility>

namespace tovrel::gui {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(5);

}  // namespace

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    shut_down();
}

bool BackgroundJob::start(std::function<void()> work, std::function<void()> done) {
    if (m_busy || m_closing)
        return false;
    join();
    m_busy = true;
    m_returned = false;
    m_thread = std::thread([this, work = std::move(work), done = std::move(done)]() mutable {
        work();
        // The queued call is posted before the flag is set, so wait() cannot return in between
        // and leave it to a destroyed object (Qt drops calls to a destroyed receiver anyway).
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done)] {
                join();
                m_busy = false;
                if (done && !m_closing)
                    done();
                emit finished();
            },
            Qt::QueuedConnection);
        m_returned = true;
    });
    return true;
}

void BackgroundJob::shut_down() {
    m_closing = true;
    while (!m_returned) {
        // Only the queued calls the work itself waits for; no clicks meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(kWaitStep);
    }
    join();
    m_busy = false;
}

void BackgroundJob::join() {
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace tovrel::gui
