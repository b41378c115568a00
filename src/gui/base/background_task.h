#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <utility>

// File writes never run on the window's thread: work goes to a thread of the global pool, and
// its result comes back to the window's thread through the event loop.

namespace tovrel::gui {

/// Runs work() on a pool thread, then done(result) on the application's thread. With a
/// receiver, done is dropped when the receiver is gone by then; with none it always runs. Call
/// from the application's thread. The application waits for the pool when it ends.
template <typename Work, typename Done>
void run_in_background(QObject* receiver, Work work, Done done) {
    const bool has_receiver = receiver != nullptr;
    QThreadPool::globalInstance()->start([guard = QPointer<QObject>(receiver), has_receiver,
                                          work = std::move(work),
                                          done = std::move(done)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, has_receiver, done = std::move(done), result = std::move(result)]() mutable {
                if (!has_receiver || guard)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tovrel::gui
