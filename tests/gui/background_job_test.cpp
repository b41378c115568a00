#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "gui/base/background_job.h"

using tovrel::gui::BackgroundJob;
using tovrel::gui::run_in_background;
using tovrel::gui::wait_for_background_work;

namespace {

constexpr int kWaitMs = 10000;
constexpr int kPieces = 5;

}  // namespace

// The one way the window runs work off its thread: pieces of one job in the order given and
// never at once, what follows each on the window's thread, and the waits for closing.
class BackgroundJobTest : public QObject {
    Q_OBJECT
private slots:
    void piecesRunInOrderOffTheWindowsThread() {
        QThread* const window = QThread::currentThread();
        BackgroundJob job;
        std::vector<int> worked;  // each piece's thread is joined before the next starts
        std::vector<int> followed;
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
        std::atomic<bool> worked_on_window{false};
        bool followed_elsewhere = false;
        for (int i = 0; i < kPieces; ++i) {
            QVERIFY(job.start(
                [&, i] {
                    if (++inside > 1)
                        overlapped = true;
                    if (QThread::currentThread() == window)
                        worked_on_window = true;
                    worked.push_back(i);
                    --inside;
                },
                [&, i] {
                    followed_elsewhere |= QThread::currentThread() != window;
                    followed.push_back(i);
                }));
        }
        QVERIFY(job.busy());
        QTRY_VERIFY_WITH_TIMEOUT(!job.busy(), kWaitMs);
        const std::vector<int> in_order = {0, 1, 2, 3, 4};
        QCOMPARE(worked, in_order);
        QCOMPARE(followed, in_order);
        QVERIFY(!overlapped);
        QVERIFY(!worked_on_window);
        QVERIFY(!followed_elsewhere);
    }

    // A piece's result reaches what follows it, on the window's thread.
    void resultReachesWhatFollows() {
        BackgroundJob job;
        std::optional<std::vector<int>> got;
        QVERIFY(job.start_with_result(
            [] {
                return std::vector<int>{3, 1, 4};
            },
            [&](std::vector<int> result) { got = std::move(result); }));
        QTRY_VERIFY_WITH_TIMEOUT(got.has_value(), kWaitMs);
        QCOMPARE(*got, (std::vector<int>{3, 1, 4}));
    }

    // Closing runs the work given so far (a save asked for is written), drops what was to
    // follow it and refuses new work.
    void shutDownRunsGivenWorkAndDropsWhatFollows() {
        std::atomic<int> worked{0};
        int followed = 0;
        {
            BackgroundJob job;
            for (int i = 0; i < kPieces; ++i)
                QVERIFY(job.start([&] { ++worked; }, [&] { ++followed; }));
            job.shut_down();
            QCOMPARE(worked.load(), kPieces);
            QVERIFY(!job.busy());
            QVERIFY(!job.start([&] { ++worked; }, [&] { ++followed; }));
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        QCOMPARE(worked.load(), kPieces);
        QCOMPARE(followed, 0);
    }

    // Work that waits for the window's thread (the page-range question does) is answered
    // while closing waits for it.
    void shutDownAnswersTheWorksQuestions() {
        QObject window_side;
        int answer = 0;
        BackgroundJob job;
        QVERIFY(job.start([&] {
            QMetaObject::invokeMethod(
                &window_side, [&answer] { answer = 42; }, Qt::BlockingQueuedConnection);
        }));
        job.shut_down();
        QCOMPARE(answer, 42);
    }

    // Work handed to the program: its result reaches `done` on the window's thread, with a receiver
    // that is still there or with none.
    void programJobWorkHandsItsResultBack_data() {
        QTest::addColumn<bool>("with_receiver");
        QTest::newRow("receiver") << true;
        QTest::newRow("none") << false;
    }
    void programJobWorkHandsItsResultBack() {
        QFETCH(bool, with_receiver);
        QThread* const window = QThread::currentThread();
        QObject receiver;
        std::optional<int> got;
        bool on_window = false;
        run_in_background(
            with_receiver ? &receiver : nullptr, [] { return 7; },
            [&](int value) {
                got = value;
                on_window = QThread::currentThread() == window;
            });
        QTRY_VERIFY_WITH_TIMEOUT(got.has_value(), kWaitMs);
        QCOMPARE(*got, 7);
        QVERIFY(on_window);
    }

    // At the program's end the work in flight is waited for, and what was to follow it
    // no longer runs.
    void programEndWaitsForItsWork() {
        std::atomic<bool> written{false};
        bool followed = false;
        run_in_background(
            nullptr,
            [&written] {
                // A write that takes a little while.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                written = true;
            },
            [&followed] { followed = true; });
        wait_for_background_work();
        QVERIFY(written);
        QCoreApplication::processEvents();
        QVERIFY(!followed);
    }
};

QTEST_MAIN(BackgroundJobTest)
#include "background_job_test.moc"
