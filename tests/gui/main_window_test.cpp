/*
 * Checks the main window as it stands at start-up and the routes between its controls. The checks
 * cover captions, sizes, geometry, accessible names and descriptions, menus, tabs, and which
 * controls are enabled while idle. Further slots cover the close box, the tray's show request, the
 * help routes, the three exit paths and the colour sliders. Each slot gets a fresh WindowOnSim
 * from init, which cleanup drops, and looks controls up by form name through m_sim->find. The exit
 * box is answered by DialogScript's exec hook, and exitConfirmed is counted with a QSignalSpy.
 */
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "gui/dialogs/exit_confirm_window.h"
#include "gui/main_window/banner.h"
#include "gui/main_window/mode_toolbar.h"
#include "gui/main_window/side_panel.h"
#include "gui/main_window/tray_icon.h"
#include "harness/window_on_sim.h"

using tovrel::gui::MainWindow;
using tovrel::gui::ModeToolbar;
using tovrel::test::DialogScript;
using tovrel::test::WindowOnSim;

// The main window as a user, a test and an assistive tool find it.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A new window and simulator per slot, so text typed or a minimised window in one slot
        // does not reach the next.
        m_sim = std::make_unique<WindowOnSim>();
        QVERIFY(m_sim->started());
    }
    void cleanup() { m_sim.reset(); }

    void captionAndSize() {
        MainWindow& w = *m_sim->window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Tovrel V3.56"));
        // Built at 900 × 713; start-up sets the height to 700.
        QCOMPARE(w.size(), QSize(900, 700));
        // A window built on a fresh GuiApp without the start-up step keeps the 713 height, which
        // shows the 700 comes from start-up and not from the constructor.
        tovrel::gui::GuiApp fresh(m_sim->home.path());
        MainWindow before(fresh);
        QCOMPARE(before.size(), QSize(900, 713));
    }

    void everyNamedControlCarriesItsFormName() {
        const char16_t* names[] = {
            u"透明标签3",   u"画板3",       u"画板8",     u"透明标签14",    u"动画框1",
            u"编辑框8",     u"高级选择夹1", u"图片框3",   u"超文本浏览框1", u"状态条1",
            u"滑块条1",     u"滑块条2",     u"滑块条3",   u"图片框2",       u"透明标签1",
            u"编辑框1",     u"添加到列表",  u"画板1",     u"透明标签5",     u"编辑框3",
            u"添加到列表2", u"超级列表框1", u"透明标签2", u"透明标签4",     u"按钮6",
            u"按钮7",       u"添加到列表1", u"按钮8",     u"开始",          u"暂停按钮",
            u"停止按钮",    u"选择夹1",     u"编辑框2",   u"按钮3",
        };
        // Each listed name must find a control and also be that control's accessible description;
        // QVERIFY2 prints the name that failed.
        for (const char16_t* n : names) {
            const QString name = QString::fromUtf16(n);
            QWidget* control = m_sim->find(name);
            QVERIFY2(control != nullptr, qPrintable(name));
            QCOMPARE(control->accessibleDescription(), name);
        }
        // Captions as they read.
        const std::pair<const char16_t*, const char16_t*> captions[] = {
            {u"添加到列表", u"添加到列表"},
            {u"添加到列表2", u"更改"},
            {u"按钮6", u"删除"},
            {u"按钮7", u"清空"},
            {u"添加到列表1", u"导入列表"},
            {u"按钮8", u"导出列表"},
            {u"开始", u"生成数据包"},
            {u"暂停按钮", u"暂停"},
            {u"停止按钮", u"停止"},
        };
        // Each button's visible caption is also its accessible name.
        for (const auto& [name, caption] : captions) {
            auto* button = m_sim->find<QAbstractButton>(QString::fromUtf16(name));
            QVERIFY(button != nullptr);
            QCOMPARE(button->text(), QString::fromUtf16(caption));
            QCOMPARE(button->accessibleName(), QString::fromUtf16(caption));
        }
        // The login button shows its arrow as an icon, and says what it does.
        auto* login = m_sim->find<QAbstractButton>(QStringLiteral("按钮3"));
        QVERIFY(login != nullptr);
        QVERIFY(login->text().isEmpty());
        QVERIFY(!login->icon().isNull());
        // A non-null QIcon can still draw nothing; rendering a pixmap at the button's icon size
        // checks there is an image to show.
        QVERIFY(!login->icon().pixmap(login->iconSize()).isNull());
        QCOMPARE(login->toolTip(), QStringLiteral("登录"));
        QCOMPARE(login->accessibleName(), QStringLiteral("登录"));
        QCOMPARE(m_sim->find<QLabel>(QStringLiteral("透明标签1"))->text(),
                 QStringLiteral("商品地址："));
        QCOMPARE(m_sim->find<QLabel>(QStringLiteral("透明标签5"))->text(),
                 QStringLiteral("保存路径："));
        QCOMPARE(m_sim->find<QLabel>(QStringLiteral("透明标签2"))->text(),
                 QStringLiteral("宝贝数："));
        QCOMPARE(m_sim->find<QLabel>(QStringLiteral("透明标签4"))->text(), QStringLiteral("0"));
        // The hint is the edit's text, so text() returns it.
        QCOMPARE(m_sim->find<QLineEdit>(QStringLiteral("编辑框3"))->text(),
                 QStringLiteral("点‘更改’可设置数据包保存位置，如不设置，默认保存在桌面！"));
        QVERIFY(m_sim->find<QPlainTextEdit>(QStringLiteral("编辑框8"))->isReadOnly());
        auto* log = m_sim->find<QPlainTextEdit>(QStringLiteral("编辑框2"));
        QVERIFY(log->isReadOnly());
        // The log already names these two buttons before any run.
        QVERIFY(log->toPlainText().contains(QStringLiteral("添加到列表")));
        QVERIFY(log->toPlainText().contains(QStringLiteral("生成数据包")));
        auto* log_tabs = m_sim->find<QTabWidget>(QStringLiteral("选择夹1"));
        QCOMPARE(log_tabs->tabText(0), QStringLiteral("操作记录"));
        QVERIFY(
            !m_sim->find<QTextBrowser>(QStringLiteral("超文本浏览框1"))->toPlainText().isEmpty());
    }

    void pages() {
        auto* tabs = m_sim->find<QTabWidget>(QStringLiteral("高级选择夹1"));
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("采集"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("配置"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("帮助"));
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void toolbarButtons() {
        ModeToolbar* toolbar = m_sim->window->banner()->toolbar();
        const QStringList captions = {QStringLiteral("单个采集"), QStringLiteral("列表采集"),
                                      QStringLiteral("店铺采集"), QStringLiteral("下载配置"),
                                      QStringLiteral("使用帮助"), QStringLiteral("退出系统")};
        QCOMPARE(m_sim->window->banner()->size(), QSize(896, 64));
        for (int n = 1; n <= 6; ++n) {
            QToolButton* b = toolbar->button(n);
            QVERIFY(b != nullptr);
            QCOMPARE(b->text(), captions[n - 1]);
            // Each button's object name is its caption.
            QCOMPARE(b->objectName(), captions[n - 1]);
            // Buttons are numbered from 1, each 65 wide after a 5-pixel gap, so x = (n-1)*65 + 5n:
            // 5 for the first, 75 for the second, 355 for the sixth.
            QCOMPARE(b->geometry(), QRect((n - 1) * 65 + 5 * n, 0, 65, 58));
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY(!b->icon().isNull());
        }
    }

    void menus() {
        QMenu* menu = m_sim->window->menuBar()->findChild<QMenu*>(QStringLiteral("功能菜单"));
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->title(), QStringLiteral("功能菜单"));
        QStringList items;
        for (QAction* a : menu->actions())
            items << a->text();
        QCOMPARE(items, QStringList({QStringLiteral("单个采集"), QStringLiteral("列表采集"),
                                     QStringLiteral("店铺采集"), QStringLiteral("下载配置"),
                                     QStringLiteral("帮助"), QStringLiteral("退出")}));
        QMenu* tray = m_sim->window->tray_icon()->menu();
        QCOMPARE(tray->title(), QStringLiteral("系统菜单"));
        // The tray menu holds only the one action.
        QCOMPARE(tray->actions().size(), 1);
        QCOMPARE(tray->actions().front()->text(), QStringLiteral("退出程序"));
    }

    void statusBarParts() {
        auto* first = m_sim->find<QLabel>(QStringLiteral("状态条1_1"));
        auto* second = m_sim->find<QLabel>(QStringLiteral("状态条1_2"));
        QVERIFY(first && second);
        QCOMPARE(first->text(), QStringLiteral("版本号：V3.56"));
        QVERIFY(!second->text().isEmpty());
        // Both parts are fixed at 150 wide.
        QCOMPARE(first->width(), 150);
        QCOMPARE(second->width(), 150);
    }

    void listColumns() {
        auto* view = m_sim->find<QTableView>(QStringLiteral("超级列表框1"));
        QCOMPARE(view->height(), 248);
        const QStringList headers = {QStringLiteral("名称"), QStringLiteral("价格"),
                                     QStringLiteral("宝贝地址"), QStringLiteral("ID"),
                                     QStringLiteral("状态")};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(view->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        // The title takes what the other columns leave.
        QCOMPARE(view->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        // Several rows can be selected at once.
        QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void idleControls() {
        // With no run going, 开始 and every list control are usable, while pause and stop stay off.
        for (const char16_t* on : {u"开始", u"添加到列表", u"添加到列表1", u"添加到列表2",
                                   u"超级列表框1", u"按钮6", u"按钮7", u"按钮8"})
            QVERIFY2(m_sim->enabled(QString::fromUtf16(on)), qPrintable(QString::fromUtf16(on)));
        for (const char16_t* off : {u"暂停按钮", u"停止按钮"})
            QVERIFY(!m_sim->enabled(QString::fromUtf16(off)));
    }

    // Offscreen there is no notification area: a hidden window could never come back, so the
    // close box minimises it instead.
    void closeBoxKeepsTheWindowReachable() {
        MainWindow& w = *m_sim->window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // close() returns false because the close is refused; the window stays shown and is
        // minimised instead, which may come after a turn of the event loop, hence the polling
        // wait.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(w.isMinimized(), 5000);
    }

    // The notification-area icon brings the window back as it was (a click or a double click,
    // as the tray host reports it).
    void theTrayIconBringsTheWindowBack() {
        MainWindow& w = *m_sim->window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Text put in the address box before hiding shows that the same window, with its state,
        // comes back.
        w.findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText(QStringLiteral("http://kept/"));
        w.hide();
        // Emitting the tray icon's signal directly stands in for the tray host's click or double
        // click.
        emit w.tray_icon()->showWindowRequested();
        QVERIFY(w.isVisible());
        QVERIFY(!w.isMinimized());
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("编辑框1"))->text(),
                 QStringLiteral("http://kept/"));
    }

    void helpFromTheAnimationAndTheSidePanel() {
        MainWindow& w = *m_sim->window;
        auto* tabs = m_sim->find<QTabWidget>(QStringLiteral("高级选择夹1"));
        // A click on the animation box leads to the help tab, index 2.
        QTest::mouseClick(m_sim->find(QStringLiteral("动画框1")), Qt::LeftButton);
        QCOMPARE(tabs->currentIndex(), 2);
        // Going back to the 采集 tab first makes the side panel's request visibly move the tab
        // again.
        w.use_switch(1);
        QCOMPARE(tabs->currentIndex(), 0);
        emit w.findChild<tovrel::gui::SidePanel*>()->helpRequested(QStringLiteral("index"));
        QCOMPARE(tabs->currentIndex(), 2);
    }

    void threeWaysToTheExitConfirmation() {
        DialogScript script;
        QSignalSpy exits(m_sim->window.get(), &MainWindow::exitConfirmed);
        QAction* menu_exit = m_sim->window->menuBar()->findChild<QAction*>(QStringLiteral("退出"));
        QVERIFY(menu_exit != nullptr);
        QAction* tray_exit = m_sim->window->tray_icon()->menu()->actions().front();
        // Menu action, toolbar button and tray action, each run twice below.
        const std::function<void()> paths[] = {
            [&] { menu_exit->trigger(); },
            [&] { QVERIFY(m_sim->click(QStringLiteral("退出系统"))); },
            [&] { tray_exit->trigger(); },
        };
        for (const auto& path : paths) {
            // Read per path, so each path is judged only by its own two answers.
            const int before = static_cast<int>(exits.count());
            // Cancels the exit box; any other dialog gets -1.
            script.exec = [](QDialog* d) {
                return qobject_cast<tovrel::gui::ExitConfirmWindow*>(d) ? QDialog::Rejected : -1;
            };
            path();
            QCOMPARE(exits.count(), before);  // 取 消 changes nothing
            // This time the exit box is accepted, which must emit exitConfirmed once.
            script.exec = [](QDialog* d) {
                return qobject_cast<tovrel::gui::ExitConfirmWindow*>(d) ? QDialog::Accepted : -1;
            };
            path();
            QCOMPARE(exits.count(), before + 1);
        }
        // Three paths times two answers, and each opened the exit box and nothing else.
        QCOMPARE(script.executed.size(), 6u);
        for (const QString& name : script.executed)
            QCOMPARE(name, QStringLiteral("tovrel::gui::ExitConfirmWindow"));
    }

    void slidersShiftThePalette() {
        const QColor before = QApplication::palette().color(QPalette::Highlight);
        auto* hue = m_sim->find<QSlider>(QStringLiteral("滑块条1"));
        auto* brightness = m_sim->find<QSlider>(QStringLiteral("滑块条3"));
        // Defaults: 181 for hue, 101 for the other two.
        QCOMPARE(hue->value(), 181);
        QCOMPARE(m_sim->find<QSlider>(QStringLiteral("滑块条2"))->value(), 101);
        QCOMPARE(brightness->value(), 101);
        // A step of 120 on the hue slider turns the highlight hue by 120 degrees modulo 360: a hue
        // of 300 becomes 60.
        hue->setValue(181 + 120);
        const QColor turned = QApplication::palette().color(QPalette::Highlight);
        QCOMPARE((before.hsvHue() + 120) % 360, turned.hsvHue());
        // Hue goes back first, so the brightness check sees only the brightness change.
        hue->setValue(181);
        const int window_value = QApplication::palette().color(QPalette::Window).value();
        brightness->setValue(101 - 50);
        // Lower brightness lowers the HSV value of the window colour.
        QVERIFY(QApplication::palette().color(QPalette::Window).value() < window_value);
        brightness->setValue(101);
        // With both sliders at their defaults the highlight colour is exactly as before, so the
        // shift can be undone.
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), before);
    }

private:
    // Made in init and dropped in cleanup.
    std::unique_ptr<WindowOnSim> m_sim;
};

// Builds main to run the slots in order; the moc include supplies the Q_OBJECT code for this class
// defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
