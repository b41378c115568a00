/*
 * Exercises ActivityLogView through Qt Test: its opening text, lines posted through GuiUi from
 * several worker threads, whether the view follows the newest line while shown and after being
 * hidden, and how long a very long log takes. GuiUi's logLines signal is connected to
 * append_lines. Lines posted from other threads can arrive later, so counts and scroll positions
 * are read inside QTRY waits that process events until they hold. The last slot prints timings
 * with qInfo and asserts only the final block count.
 */
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <thread>
#include <vector>

#include "gui/base/gui_ui.h"
#include "gui/main_window/activity_log_view.h"

using tovrel::gui::ActivityLogView;
using tovrel::gui::GuiUi;

// The activity log "编辑框2": whole lines in order from any thread, the view following the
// newest line unless the user scrolled up, and a long log that stays quick.
class ActivityLogTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheIntroduction() {
        ActivityLogView view;
        QCOMPARE(view.objectName(), QStringLiteral("编辑框2"));
        QVERIFY(view.isReadOnly());
        QVERIFY(view.toPlainText().contains(QStringLiteral("生成数据包")));
        // Two blank-line separators mean exactly three paragraphs; adding or removing a paragraph
        // of the introduction breaks this check.
        QCOMPARE(view.toPlainText().count(QStringLiteral("\n\n")), 2);  // three paragraphs
    }

    void linesFromWorkersArriveWholeAndInOrder() {
        GuiUi ui;
        ActivityLogView view;
        // Lines appended by the workers reach the view only through this connection, so the count
        // below is awaited while events are processed rather than read at once.
        connect(&ui, &GuiUi::logLines, &view, &ActivityLogView::append_lines);
        // The introduction's blocks come first; every later count and scan starts from this
        // offset.
        const int intro = view.blockCount();
        std::vector<std::thread> workers;
        for (int w = 1; w <= 5; ++w) {
            workers.emplace_back([&ui, w] {
                // Five workers of 200 lines each give the 1000 new blocks awaited below.
                for (int i = 0; i < 200; ++i)
                    ui.append_log("线程：" + std::to_string(w) + " 第：" + std::to_string(i));
            });
        }
        for (auto& t : workers)
            t.join();
        // Each appended line must become exactly one block, so a line split in two or two lines
        // merged into one changes the count. Waits up to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(view.blockCount(), intro + 1000, 10000);
        for (int w = 1; w <= 5; ++w) {
            int next = 0;
            const QString prefix = QStringLiteral("线程：%1 第：").arg(w);
            // Only per-thread order is checked: lines of different workers may interleave, but the
            // lines with worker w's prefix must read 0, 1, 2 … in turn. For w = 3, the first match
            // must end in "第：0".
            for (int b = intro; b < view.blockCount(); ++b) {
                const QString line = view.document()->findBlockByNumber(b).text();
                if (line.startsWith(prefix))
                    QCOMPARE(line, prefix + QString::number(next++));
            }
            // Exactly 200 matches per worker means no line was lost or delivered twice.
            QCOMPARE(next, 200);
        }
    }

    void followsTheNewestLineUnlessScrolledUp() {
        ActivityLogView view;
        // A 200-pixel height makes 50 lines overflow, so the scroll bar gets a nonzero maximum to
        // test against.
        view.resize(400, 200);
        view.show();
        // Scroll ranges depend on layout, which is only reliable once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int i = 0; i < 50; ++i)
            view.append_lines({QStringLiteral("行 %1").arg(i)});
        QScrollBar* bar = view.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QVERIFY(view.at_newest());
        // Moving halfway up counts as the user reading older lines; the appends that follow must
        // leave that position untouched.
        bar->setValue(bar->maximum() / 2);
        const int reading = bar->value();
        view.append_lines({QStringLiteral("新的一行"), QStringLiteral("又一行")});
        QCOMPARE(bar->value(), reading);
        // Back at the bottom, following resumes, so the next append must scroll to it.
        bar->setValue(bar->maximum());
        view.append_lines({QStringLiteral("最后")});
        QVERIFY(view.at_newest());
        QCOMPARE(view.document()->lastBlock().text(), QStringLiteral("最后"));
    }

    // Lines that arrive while the window is hidden to the notification area are in view when
    // it comes back.
    void aHiddenViewShowsTheNewestLineWhenShown() {
        ActivityLogView view;
        view.resize(400, 200);
        // These lines arrive before the first show, when no layout has run yet; hence the QTRY
        // waits once the view is shown.
        for (int i = 0; i < 200; ++i)
            view.append_lines({QStringLiteral("行 %1").arg(i)});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY_WITH_TIMEOUT(view.verticalScrollBar()->maximum() > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(view.at_newest(), 5000);
        // 200 more lines arrive while hidden; on showing again the view must land on the newest of
        // them and still report following.
        view.hide();
        for (int i = 0; i < 200; ++i)
            view.append_lines({QStringLiteral("隐藏时 %1").arg(i)});
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(view.at_newest(), 5000);
        QVERIFY(view.following());
    }

    // Measured, not asserted: how long 100,000 lines take to arrive in batches, and how long the
    // view then takes to scroll and repaint.
    void aHundredThousandLines() {
        ActivityLogView view;
        view.resize(700, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // 100,000 lines in batches of 500 gives 200 calls to append_lines.
        constexpr int kLines = 100000;
        constexpr int kBatch = 500;
        QElapsedTimer clock;
        clock.start();
        qint64 slowest_batch = 0;
        for (int start = 0; start < kLines; start += kBatch) {
            QStringList batch;
            for (int i = start; i < start + kBatch; ++i)
                batch
                    << QStringLiteral(
                           "2024年5月1日9时5分 线程：%1  开始下载 第：%2/1000 个宝贝:示例宝贝标题")
                           .arg(i % 5 + 1)
                           .arg(i);
            QElapsedTimer one;
            one.start();
            view.append_lines(batch);
            // Processing events after each batch counts that batch's layout and painting in its
            // own time.
            QCoreApplication::processEvents();
            // The worst single batch is kept apart from the total because it is the longest the
            // window would stall on one delivery.
            slowest_batch = std::max(slowest_batch, one.elapsed());
        }
        const qint64 appended = clock.elapsed();
        clock.restart();
        // Jumping to the middle and then to the end, with a repaint each time, makes the second
        // timing include laying out a far part of the long document.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        view.repaint();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.repaint();
        const qint64 scrolled = clock.elapsed();
        // Strictly greater, because the introduction's blocks come before the 100,000 lines.
        QVERIFY(view.blockCount() > kLines);
        qInfo(
            "100000 log lines in batches of %d: %lld ms in all, slowest batch %lld ms; "
            "scroll and repaint twice: %lld ms",
            kBatch, appended, slowest_batch, scrolled);
    }
};

QTEST_MAIN(ActivityLogTest)
#include "activity_log_test.moc"
