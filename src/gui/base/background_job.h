#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

// The one way the window runs work off its thread: requests, analysis and file writes never
// hold up the window. Each piece of work runs on a thread of its own, and what follows it runs
// on the window's thread through the event loop.

namespace tovrel::gui {

/// Work of one owner, one piece after another in the order given, each on a thread of its own;
/// what follows each piece runs on this object's thread.
class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    /// Waits for the work given so far (see shut_down()).
    ~BackgroundJob() override;

    /// Runs `work` on a new thread once the earlier work of this job is done, then `done` on
    /// this object's thread. False (and nothing runs) once shut_down() has begun.
    bool start(std::function<void()> work, std::function<void()> done = {});
    /// As start(), handing what `work` returns to `done`.
    template <typename Work, typename Done>
    bool start_with_result(Work work, Done done);
    /// True from start() until the `done` of the last work given has run.
    bool busy() const { return m_busy || !m_waiting.empty(); }
    /// For closing: runs the work given so far and waits until it has returned, letting this
    /// thread answer the work's questions meanwhile (the page-range question waits for the
    /// window's thread). The `done` of that work, and any later work, is dropped.
    void shut_down();

signals:
    /// A piece of work and its `done` have finished.
    void finished();

private:
    struct Piece {
        std::function<void()> work;
        std::function<void()> done;
    };

    void run_next();
    void join();

    std::deque<Piece> m_waiting;
    std::thread m_thread;
    std::atomic<bool> m_returned{true};
    bool m_busy = false;
    bool m_closing = false;
};

/// Runs `work` on the program's own job (after the work handed to it before), then `done` with
/// what it returned (nothing for void work) on the window's thread: for short file writes that
/// may outlive whoever asked for them. With a receiver, `done` is dropped when the receiver is
/// gone by then; with none it always runs. Call from the window's thread.
template <typename Work, typename Done>
void run_in_background(QObject* receiver, Work work, Done done);

/// For the program's end: runs the work handed to run_in_background() so far and waits until
/// it has returned, dropping what was to follow it. The application also waits for it when it
/// ends. Not from a `done`.
void wait_for_background_work();

namespace detail {
/// The job behind run_in_background(), made on first use.
BackgroundJob& program_job();
}  // namespace detail

template <typename Work, typename Done>
bool BackgroundJob::start_with_result(Work work, Done done) {
    using Result = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Result>) {
        return start(std::move(work), std::move(done));
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        return start([result, work = std::move(work)]() mutable { result->emplace(work()); },
                     [result, done = std::move(done)]() mutable { done(std::move(**result)); });
    }
}

template <typename Work, typename Done>
void run_in_background(QObject* receiver, Work work, Done done) {
    const bool has_receiver = receiver != nullptr;
    using Result = std::invoke_result_t<Work&>;
    auto guarded = [guard = QPointer<QObject>(receiver), has_receiver,
                    done = std::move(done)](auto&&... result) mutable {
        if (!has_receiver || guard)
            done(std::forward<decltype(result)>(result)...);
    };
    if constexpr (std::is_void_v<Result>)
        detail::program_job().start(std::move(work), std::move(guarded));
    else
        detail::program_job().start_with_result(std::move(work), std::move(guarded));
}

}  // namespace tovrel::gui
