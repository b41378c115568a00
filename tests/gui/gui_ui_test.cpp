/*
 * Checks that GuiUi moves calls made on other threads over to the window's thread. Four workers
 * each append 1000 log lines while a window-side slot collects them, and a final
 * run_state_changed(false) must reach the window only after all 4000 lines. A second case has a
 * worker ask for a page range and waits for the window-side asker's answer.
 */
#include <QSignalSpy>
#include <QTest>
#include <thread>
#include <vector>

#include "gui/base/gui_ui.h"

using tovrel::gui::GuiUi;

// The core calls the Ui from any thread; the window must get every line whole, in order, on
// its own thread, and the run's end after the lines before it.
class GuiUiTest : public QObject {
    Q_OBJECT
private slots:
    void linesFromWorkersArriveWholeAndInOrder() {
        GuiUi ui;
        QStringList received;
        bool on_window_thread = true;
        connect(&ui, &GuiUi::logLines, this, [&](const QStringList& lines) {
            // thread() is the thread of this test object, which runs the event loop, so one batch
            // delivered anywhere else clears the flag for good.
            on_window_thread &= QThread::currentThread() == thread();
            received += lines;
        });
        bool ended_after_lines = false;
        connect(&ui, &GuiUi::runStateChanged, this,
                [&](bool running) { ended_after_lines = !running && received.size() == 4000; });
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w) {
            workers.emplace_back([&ui, w] {
                for (int i = 0; i < 1000; ++i)
                    ui.append_log("线程：" + std::to_string(w) + " 行 " + std::to_string(i));
            });
        }
        for (auto& t : workers)
            t.join();
        // Sent after every worker has joined, so it is queued behind all of their lines.
        ui.run_state_changed(false);
        // Queued signals are only delivered while QTRY spins the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(ended_after_lines, 10000);
        QVERIFY(on_window_thread);
        // Each worker's lines keep their order.
        for (int w = 0; w < 4; ++w) {
            int next = 0;
            const QString prefix = QStringLiteral("线程：%1 行 ").arg(w);
            for (const QString& line : received) {
                if (line.startsWith(prefix)) {
                    QCOMPARE(line, prefix + QString::number(next));
                    ++next;
                }
            }
            QCOMPARE(next, 1000);
        }
    }

    void thePageRangeQuestionWaitsForTheWindow() {
        GuiUi ui;
        ui.set_page_range_asker([](int pages) {
            return std::optional<tovrel::PageRange>(tovrel::PageRange{2, pages - 1});
        });
        std::optional<tovrel::PageRange> answer;
        // ask_page_range blocks the reader while the test thread keeps processing events, so the
        // asker runs and returns {2, 40 − 1 = 39}.
        std::thread reader([&] { answer = ui.ask_page_range(40); });
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
        reader.join();
        QCOMPARE(answer->first, 2);
        QCOMPARE(answer->last, 39);
    }
};

QTEST_MAIN(GuiUiTest)
#include "gui_ui_test.moc"
