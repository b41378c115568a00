/*
 * Drives the main window, running against the market simulator, through its mode switches. After
 * each switch it checks the address box, its caption label, the mode strip and the tab pages. init
 * builds and shows a fresh window for every test function, and cleanup destroys it, so no test
 * sees another's mode or typed text. The private helpers look up widgets by object name on each
 * call. use presses a switch either as a named button through the harness or as a QAction found
 * under the menu bar.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include "gui/main_window/address_box.h"
#include "gui/main_window/mode_strip.h"
#include "harness/window_on_sim.h"

using tovrel::itemlist::CollectMode;
using tovrel::test::text;
using tovrel::test::WindowOnSim;

namespace {}  // namespace

// The six switches from the toolbar and from the menu, and the address box's placeholders.
class ModeSwitchTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_sim = std::make_unique<WindowOnSim>();
        QVERIFY(m_sim->started());
        m_sim->window->show();
        // Mouse clicks and focus moves in the tests need a window that is really on screen, so
        // this waits until the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_sim->window.get()));
    }
    void cleanup() { m_sim.reset(); }

    // The start-up caption 商品地址： differs from the 宝贝地址： that the 单个采集 switch sets later, so the
    // initial texts are checked before any switch.
    void afterStartUp() {
        QCOMPARE(caption(), text(u"商品地址："));
        QCOMPARE(box()->text(), text(u"请输入宝贝地址"));
        QCOMPARE(m_sim->window->mode_strip()->description(), QString());
        QCOMPARE(m_sim->window->mode_strip()->picture(), 1);
        QCOMPARE(m_sim->window->mode(), CollectMode::Item);
    }

    void eachSwitchFromToolbarAndMenu() {
        struct Case {
            const char16_t* button;
            const char16_t* menu_item;
            CollectMode mode;
            const char16_t* description;
            const char16_t* caption;
            const char16_t* placeholder;
            int page;
        };
        // The cases are ordered so that each one changes the mode: List after Item, Shop after
        // List, then Item after Shop. Because the last case is Item, the final picture check sees
        // what that switch leaves.
        const Case cases[] = {
            {u"列表采集", u"列表采集", CollectMode::List,
             u"【列表模式】 就是仅仅采集某个店铺的一个分类 输入分类的网页地址即可进行采集",
             u"列表地址：", u"请输入列表地址", 0},
            {u"店铺采集", u"店铺采集", CollectMode::Shop,
             u"【店铺模式】 就是采集整个店铺的所有宝贝 只需输入店铺的首页地址即可进行采集",
             u"店铺地址：", u"请输入店铺地址", 0},
            {u"单个采集", u"单个采集", CollectMode::Item,
             u"【单个模式】 就是指定采集一个点宝贝 输入该宝贝地址即可进行采集 可以添加多个",
             u"宝贝地址：", u"请输入宝贝地址", 0},
        };
        // The button pass leaves the window in Item mode, so the menu pass's first case, List, is
        // still a real change.
        for (bool by_menu : {false, true}) {
            for (const Case& c : cases) {
                const QString name = text(by_menu ? c.menu_item : c.button);
                // Typing text first makes the placeholder check meaningful; without it the box
                // would already hold a placeholder.
                box()->setText(QStringLiteral("http://typed.example/"));
                use(name, by_menu);
                QCOMPARE(m_sim->window->mode(), c.mode);
                QCOMPARE(m_sim->window->mode_strip()->description(), text(c.description));
                QCOMPARE(caption(), text(c.caption));
                // A change of mode replaces what was typed by the new mode's placeholder.
                QCOMPARE(box()->text(), text(c.placeholder));
                QCOMPARE(pages()->currentIndex(), c.page);
            }
        }
        // Only the picture after the last switch, 单个采集, is checked.
        QCOMPARE(m_sim->window->mode_strip()->picture(), 1);
    }

    // Start-up is Item mode, so 单个采集 is no change and the typed address survives, while 列表采集 is a
    // change and replaces it.
    void theSameModeKeepsTheTypedAddress() {
        box()->setText(QStringLiteral("http://typed.example/"));
        use(text(u"单个采集"), false);
        QCOMPARE(box()->text(), QStringLiteral("http://typed.example/"));
        use(text(u"列表采集"), false);
        QCOMPARE(box()->text(), text(u"请输入列表地址"));
    }

    // 下载配置 gives tab 1 and picture 4, and 帮助 gives tab 2 and picture 5. Neither changes the mode,
    // caption or box. Pressing the current mode's switch again returns to tab 0, and since the
    // mode is the same, the typed text is kept.
    void settingsAndHelpKeepModeAndBox() {
        use(text(u"店铺采集"), false);
        box()->setText(QStringLiteral("http://typed.example/"));
        use(text(u"下载配置"), false);
        QCOMPARE(pages()->currentIndex(), 1);
        QCOMPARE(m_sim->window->mode_strip()->description(), text(u"可以对采集的一些信息进行设置"));
        QCOMPARE(m_sim->window->mode_strip()->picture(), 4);
        use(text(u"帮助"), true);
        QCOMPARE(pages()->currentIndex(), 2);
        QCOMPARE(m_sim->window->mode_strip()->description(), QString());
        QCOMPARE(m_sim->window->mode_strip()->picture(), 5);
        QCOMPARE(m_sim->window->mode(), CollectMode::Shop);
        QCOMPARE(box()->text(), QStringLiteral("http://typed.example/"));
        QCOMPARE(caption(), text(u"店铺地址："));
        use(text(u"店铺采集"), false);
        QCOMPARE(pages()->currentIndex(), 0);
        QCOMPARE(box()->text(), QStringLiteral("http://typed.example/"));
    }

    // A click empties any of the three placeholders, whatever the mode.
    void aClickEmptiesAPlaceholder() {
        for (const char16_t* placeholder :
             {u"请输入宝贝地址", u"请输入列表地址", u"请输入店铺地址"}) {
            box()->setText(text(placeholder));
            QTest::mouseClick(box(), Qt::LeftButton);
            QCOMPARE(box()->text(), QString());
        }
        // A trailing space makes the text differ from every placeholder, so the click leaves it. A
        // right click leaves even an exact placeholder.
        box()->setText(QStringLiteral("请输入宝贝地址 "));
        QTest::mouseClick(box(), Qt::LeftButton);
        QCOMPARE(box()->text(), QStringLiteral("请输入宝贝地址 "));
        box()->setText(text(u"请输入店铺地址"));
        QTest::mouseClick(box(), Qt::RightButton);
        QCOMPARE(box()->text(), text(u"请输入店铺地址"));
    }

    // Leaving the empty box puts back the current mode's placeholder; any text stays.
    void leavingTheEmptyBoxRestoresThePlaceholder() {
        struct Case {
            const char16_t* button;
            const char16_t* placeholder;
        };
        const Case cases[] = {{u"单个采集", u"请输入宝贝地址"},
                              {u"列表采集", u"请输入列表地址"},
                              {u"店铺采集", u"请输入店铺地址"}};
        // 编辑框3 only serves as somewhere else to move the focus.
        auto* other = m_sim->find<QLineEdit>(QStringLiteral("编辑框3"));
        for (const Case& c : cases) {
            use(text(c.button), false);
            box()->setFocus();
            // The box must have the focus and be empty when the focus leaves it for the
            // placeholder to come back.
            box()->clear();
            other->setFocus();
            // Focus changes arrive through the event loop, so the text is polled for up to 5000
            // ms.
            QTRY_COMPARE_WITH_TIMEOUT(box()->text(), text(c.placeholder), 5000);
        }
        box()->setFocus();
        box()->setText(text(u"请输入宝贝地址"));
        other->setFocus();
        // The test waits until the focus has really left the box. The typed 宝贝 placeholder stays
        // in Shop mode because the box is not empty.
        QTRY_VERIFY_WITH_TIMEOUT(!box()->hasFocus(), 5000);
        QCOMPARE(box()->text(), text(u"请输入宝贝地址"));
    }

private:
    // A failed QVERIFY2 here returns only from use; the test that called it keeps running.
    void use(const QString& name, bool by_menu) {
        if (by_menu) {
            // findChild matches object names, so each menu action's objectName must equal the text
            // passed in.
            QAction* action = m_sim->window->menuBar()->findChild<QAction*>(name);
            QVERIFY2(action != nullptr, qPrintable(name));
            action->trigger();
        } else {
            QVERIFY2(m_sim->click(name), qPrintable(name));
        }
    }
    // The widgets are looked up on every call because init builds a new window for each test.
    QLineEdit* box() const { return m_sim->find<QLineEdit>(QStringLiteral("编辑框1")); }
    QString caption() const { return m_sim->find<QLabel>(QStringLiteral("透明标签1"))->text(); }
    QTabWidget* pages() const { return m_sim->find<QTabWidget>(QStringLiteral("高级选择夹1")); }

    std::unique_ptr<WindowOnSim> m_sim;
};

QTEST_MAIN(ModeSwitchTest)
#include "mode_switch_test.moc"
