#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

namespace tovrel::gui {

/// One piece of work at a time on a thread of its own, so that requests, analysis and file
/// access never hold up the window. What follows the work runs on the window's thread.
class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    /// Waits for work in progress (see shut_down()).
    ~BackgroundJob() override;

    /// Runs `work` on a new thread, then `done` on this object's thread. False (and nothing
    /// runs) while earlier work is still busy.
    bool start(std::function<void()> work, std::function<void()> done = {});
    /// True from start() until `done` has run.
    bool busy() const { return m_busy; }
    /// For closing: waits until the work has returned, letting this thread answer the work's
    /// questions meanwhile (the page-range question waits for the window's thread). The `done`
    /// of that work, and of any later work, is dropped.
    void shut_down();

signals:
    /// The work and its `done` have finished.
    void finished();

private:
    void join();

    std::thread m_thread;
    std::atomic<bool> m_returned{true};
    bool m_busy = false;
    bool m_closing = false;
};

}  // namespace tovrel::gui
