/*
 * Builds each small window directly, fills its controls by object name, clicks its buttons and
 * checks titles, sizes, texts, visibility and results. control<T> finds a child by name and ends
 * the whole run with qFatal when none is found, so a renamed control fails loudly instead of
 * leading to a null pointer. counts_with_failures builds five-row RunCounts whose first rows
 * failed, feeding the completion-window checks. The completion window's help buttons are checked
 * through QSignalSpy on helpTopicRequested and helpRequested.
 */
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "core/ui.h"
#include "gui/dialogs/completion_window.h"
#include "gui/dialogs/exit_confirm_window.h"
#include "gui/dialogs/page_range_dialog.h"
#include "gui/startup/splash_window.h"

using tovrel::PageRange;
using tovrel::RowOutcome;
using tovrel::RunCounts;
using tovrel::gui::CompletionWindow;
using tovrel::gui::ExitConfirmWindow;
using tovrel::gui::PageRangeDialog;
using tovrel::gui::SplashWindow;

namespace {

template <typename T>
T* control(QWidget& window, const QString& name) {
    // findChild searches all descendants, so controls inside layouts or group boxes are found too.
    T* found = window.findChild<T*>(name);
    if (found == nullptr)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void click(QWidget& window, const QString& name) {
    QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
}

// Five rows, of which failures failed and the rest succeeded. Failed row i gets row number i + 1,
// the id "52000000000" followed by i, and the reason "宝贝页面没有标题" for the first and "超时" after. With
// failures = 2 the ids are 520000000000 and 520000000001.
RunCounts counts_with_failures(int failures) {
    RunCounts counts;
    counts.total = 5;
    counts.failures = failures;
    counts.successes = counts.total - failures;
    counts.package_folder = "/tmp/package";
    for (int i = 0; i < failures; ++i) {
        RowOutcome row;
        row.row = i + 1;
        row.id = "52000000000" + std::to_string(i);
        row.title = "连衣裙 " + std::to_string(i);
        row.reason = i == 0 ? "宝贝页面没有标题" : "超时";
        counts.failed.push_back(row);
    }
    return counts;
}

}  // namespace

// The small windows around the main window: the page-range question, the completion window,
// the exit confirmation and the start-up window.
class DialogsWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The listing has 50 pages; the dialog stays open until the range passes the checks.
    void pageRangeDialogJudgesTheRange_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("error");
        // Judged against 50 pages: 1 to 36 passes while 1 to 37 fails, so the widest range
        // accepted is 35 pages from first to last.
        QTest::newRow("1 to 36 is accepted") << "1"
                                             << "36"
                                             << "";
        QTest::newRow("36 to 50 is accepted") << "36"
                                              << "50"
                                              << "";
        QTest::newRow("1 to 37 is too far apart") << "1"
                                                  << "37"
                                                  << "超始页大于结束页或间隔大于35页！请修改！";
        // A backwards range gets the same message as a range that is too wide.
        QTest::newRow("5 to 3 runs backwards") << "5"
                                               << "3"
                                               << "超始页大于结束页或间隔大于35页！请修改！";
        // Starting on the last page is refused with the input-error message, the same as a range
        // past the listing.
        QTest::newRow("50 to 50 starts on the last page") << "50"
                                                          << "50"
                                                          << "起始页或结束页输入有误！请修改！";
        QTest::newRow("51 to 51 lies past the listing") << "51"
                                                        << "51"
                                                        << "起始页或结束页输入有误！请修改！";
        // Empty boxes and non-numeric text read as 0, which is refused as an input error.
        QTest::newRow("empty boxes read as 0") << ""
                                               << ""
                                               << "起始页或结束页输入有误！请修改！";
        QTest::newRow("text reads as 0") << "abc"
                                         << "3"
                                         << "起始页或结束页输入有误！请修改！";
    }
    void pageRangeDialogJudgesTheRange() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, error);
        PageRangeDialog dialog(50);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The error label starts hidden with its own default text; a refused range replaces that
        // text with the row's error.
        auto* label = control<QLabel>(dialog, "标签4");
        QVERIFY(!label->isVisible());
        QCOMPARE(label->text(), QString("间隔超过35页！请修改！"));
        // The boxes start empty, so the typed text is the whole value.
        QTest::keyClicks(control<QLineEdit>(dialog, "编辑框1"), first);
        QTest::keyClicks(control<QLineEdit>(dialog, "编辑框2"), last);
        click(dialog, "确定");
        // Accepted: the dialog closes with Accepted and range() holds the typed numbers. Refused:
        // the dialog stays open, the label shows the error and range() stays empty.
        if (error.isEmpty()) {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(dialog.range().has_value());
            QCOMPARE(dialog.range()->first, first.toInt());
            QCOMPARE(dialog.range()->last, last.toInt());
        } else {
            QVERIFY(dialog.isVisible());
            QVERIFY(label->isVisible());
            QCOMPARE(label->text(), error);
            QVERIFY(!dialog.range().has_value());
        }
    }

    void pageRangeDialogRefusesToCloseWithoutARange() {
        // Built for a 40-page listing, with the fixed title, size and prompt checked before it is
        // shown.
        PageRangeDialog dialog(40);
        QCOMPARE(dialog.windowTitle(), QString("待列出宝贝数量太多！"));
        QCOMPARE(dialog.size(), QSize(361, 169));
        QCOMPARE(
            control<QLabel>(dialog, "标签1")->text(),
            QString("一次性列出宝贝太多有可能引起淘宝锁定IP！请输入本次列出的宝贝的起始和结尾页码！"
                    "建议间隔不超过35页！"));
        QVERIFY(control<QLineEdit>(dialog, "编辑框1")->text().isEmpty());
        QVERIFY(control<QLineEdit>(dialog, "编辑框2")->text().isEmpty());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // close(), Escape and reject() each leave the dialog open: the only way out is a range
        // that passes the checks.
        QVERIFY(!dialog.close());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.reject();
        QVERIFY(dialog.isVisible());
        // A refused answer, then a good one: the error goes away and the range is kept.
        control<QLineEdit>(dialog, "编辑框1")->setText("0");
        control<QLineEdit>(dialog, "编辑框2")->setText("3");
        click(dialog, "确定");
        QVERIFY(control<QLabel>(dialog, "标签4")->isVisible());
        control<QLineEdit>(dialog, "编辑框1")->setText("2");
        click(dialog, "确定");
        QVERIFY(!dialog.isVisible());
        QVERIFY(!control<QLabel>(dialog, "标签4")->isVisible());
        QCOMPARE(dialog.range()->first, 2);
        QCOMPARE(dialog.range()->last, 3);
    }

    void completionWindowShowsTheCounts_data() {
        QTest::addColumn<int>("failures");
        QTest::newRow("every item written") << 0;
        QTest::newRow("two items failed") << 2;
    }
    void completionWindowShowsTheCounts() {
        QFETCH(int, failures);
        CompletionWindow window(counts_with_failures(failures));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("复制完成！"));
        // The completion window is not modal, unlike the exit confirmation below.
        QVERIFY(!window.isModal());
        QCOMPARE(control<QLabel>(window, "复制已经完成")->text(), QString("复制已经完成："));
        QCOMPARE(control<QLabel>(window, "下载总数")->text(), QString("下载总数： 5"));
        QCOMPARE(control<QLabel>(window, "成功下载")->text(),
                 QString("成功下载： %1").arg(5 - failures));
        QCOMPARE(control<QLabel>(window, "下载失败")->text(),
                 QString("下载失败： %1").arg(failures));
        QVERIFY(control<QPushButton>(window, "打开生成数据包的文件夹")->isVisible());
        // The failure button is visible only when some rows failed.
        QCOMPARE(control<QPushButton>(window, "点击查看为什么会失败！")->isVisible(),
                 failures != 0);
        // The failed-rows tree is not created before the failure button is clicked.
        QVERIFY(window.findChild<QTreeWidget*>("失败的宝贝") == nullptr);
    }

    void completionWindowListsTheFailedRowsWithTheirReasons() {
        CompletionWindow window(counts_with_failures(2));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The click creates the tree, with the title, id and reason of each failed row in columns
        // 0 to 2.
        click(window, "点击查看为什么会失败！");
        auto* rows = control<QTreeWidget>(window, "失败的宝贝");
        QVERIFY(rows->isVisible());
        QCOMPARE(rows->topLevelItemCount(), 2);
        const QStringList first = {rows->topLevelItem(0)->text(0), rows->topLevelItem(0)->text(1),
                                   rows->topLevelItem(0)->text(2)};
        // Row 0 from counts_with_failures(2): title "连衣裙 0", id 520000000000, reason "宝贝页面没有标题".
        QCOMPARE(first, (QStringList{"连衣裙 0", "520000000000", "宝贝页面没有标题"}));
        QCOMPARE(rows->topLevelItem(1)->text(2), QString("超时"));
        // The failure help is one click further.
        QSignalSpy topics(&window, &CompletionWindow::helpTopicRequested);
        QSignalSpy help(&window, &CompletionWindow::helpRequested);
        click(window, "失败的原因和解决办法");
        // One click emits both signals once, the topic signal carrying "failures".
        QCOMPARE(topics.count(), 1);
        QCOMPARE(topics.at(0).at(0).toString(), QString("failures"));
        QCOMPARE(help.count(), 1);
    }

    // Rows written without their category are named each with what the seller must still do;
    // a run without such rows shows no such list.
    void completionWindowNamesTheRowsThatStillAskSomething() {
        // No failures, but one successful row that carries a notice; its title, id and notice fill
        // the "需要处理的宝贝" tree.
        RunCounts counts = counts_with_failures(0);
        RowOutcome row;
        row.row = 2;
        row.id = "985000000001";
        row.title = "长毛拖鞋";
        row.success = true;
        row.notice = "类目需在淘宝助理中选择";
        counts.noticed.push_back(row);
        CompletionWindow window(counts);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* rows = control<QTreeWidget>(window, "需要处理的宝贝");
        QVERIFY(rows->isVisible());
        QCOMPARE(rows->topLevelItemCount(), 1);
        const QStringList first = {rows->topLevelItem(0)->text(0), rows->topLevelItem(0)->text(1),
                                   rows->topLevelItem(0)->text(2)};
        QCOMPARE(first, (QStringList{"长毛拖鞋", "985000000001", "类目需在淘宝助理中选择"}));

        // Without noticed rows the tree does not exist at all, even on a window never shown.
        CompletionWindow plain(counts_with_failures(0));
        QVERIFY(plain.findChild<QTreeWidget*>("需要处理的宝贝") == nullptr);
    }

    void completionWindowHelpButtonAsksForTheImportHelp() {
        CompletionWindow window(counts_with_failures(0));
        QSignalSpy topics(&window, &CompletionWindow::helpTopicRequested);
        QSignalSpy help(&window, &CompletionWindow::helpRequested);
        // The import help button works the same way as the failure help but names the topic
        // "import".
        click(window, "查看上传教程及解决上传中的问题");
        QCOMPARE(topics.count(), 1);
        QCOMPARE(topics.at(0).at(0).toString(), QString("import"));
        QCOMPARE(help.count(), 1);
    }

    void exitConfirmWindowButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // "确 定" closes with Accepted and "取 消" with Rejected; either way the window must be hidden
        // afterwards.
        QTest::newRow("确 定 ends the program") << "确 定" << int(QDialog::Accepted);
        QTest::newRow("取 消 goes back") << "取 消" << int(QDialog::Rejected);
    }
    void exitConfirmWindowButtons() {
        QFETCH(QString, button);
        QFETCH(int, result);
        ExitConfirmWindow window;
        QCOMPARE(window.windowTitle(), QString("退出程序？"));
        QCOMPARE(window.size(), QSize(273, 163));
        QVERIFY(window.isModal());
        QCOMPARE(control<QLabel>(window, "退出提示")->text(), QString("你是否确定退出程序！"));
        // The icon label must carry a picture, not just text.
        QVERIFY(!control<QLabel>(window, "图标")->pixmap().isNull());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        click(window, button);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), result);
    }

    void splashWindowShowsPictureStatusAndProgress() {
        SplashWindow splash;
        QCOMPARE(splash.size(), QSize(460, 334));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        const QPixmap picture = control<QLabel>(splash, "启动图片")->pixmap();
        // Compared in device-independent pixels, so the check holds at any screen pixel ratio.
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(460, 280));
        // A drawn picture, not a plain box: its corners and middle differ.
        const QImage image = picture.toImage();
        // Points 2 pixels in from the top-left corner and 3 in from the bottom-right corner must
        // each differ from the middle or the opposite corner, ruling out a single fill.
        QVERIFY(image.pixel(2, 2) != image.pixel(image.width() / 2, image.height() / 2));
        QVERIFY(image.pixel(2, 2) != image.pixel(image.width() - 3, image.height() - 3));

        auto* bar = control<QProgressBar>(splash, "进度条1");
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        splash.set_status("正在连接服务器--");
        splash.set_progress(35);
        QCOMPARE(control<QLabel>(splash, "透明标签1")->text(), QString("正在连接服务器--"));
        QCOMPARE(bar->value(), 35);
        // A value past the range leaves the bar at its maximum of 100 rather than keeping 35.
        splash.set_progress(140);
        QCOMPARE(bar->value(), 100);
    }
};

QTEST_MAIN(DialogsWindowsTest)
#include "dialogs_windows_test.moc"
