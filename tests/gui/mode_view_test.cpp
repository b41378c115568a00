/*
 * Tests the window-free functions behind the mode switches. initial_mode_view gives the start
 * state, and apply_mode_switch maps a ModeView and a switch number to the next ModeView. The two
 * address_box_after functions decide the box's text after a click and after losing focus. Each
 * case builds its start state by hand, so the results depend on these functions alone and on no
 * widget.
 */
#include <QTest>
#include <string>
#include <string_view>

#include "gui/main_window/mode_view.h"

using tovrel::gui::address_box_after_click;
using tovrel::gui::address_box_after_focus_lost;
using tovrel::gui::apply_mode_switch;
using tovrel::gui::initial_mode_view;
using tovrel::gui::ModePage;
using tovrel::gui::ModeView;
using tovrel::itemlist::CollectMode;

namespace {

// Gives QVERIFY a plain bool for comparing a std::string field with a UTF-8 literal.
bool same(const std::string& a, std::string_view b) {
    return a == b;
}

}  // namespace

// The mode view-model of the main window: what the six switches set, and the address box's
// placeholders, without a window.
class ModeViewTest : public QObject {
    Q_OBJECT
private slots:
    void startsInItemModeWithTheFormsTexts() {
        const ModeView v = initial_mode_view();
        QVERIFY(v.mode == CollectMode::Item);
        QVERIFY(same(v.address_caption, "商品地址："));
        QVERIFY(same(v.description, ""));
        QVERIFY(same(v.address_text, "请输入宝贝地址"));
        QCOMPARE(v.picture, 1);
    }

    // Switches 1 to 3 select Item, List and Shop, and the test expects each one's picture to equal
    // its switch number.
    void switchesSetTheirTexts() {
        struct Case {
            int number;
            CollectMode mode;
            const char* caption;
            const char* placeholder;
            ModePage page;
        };
        const Case cases[] = {
            {1, CollectMode::Item, "宝贝地址：", "请输入宝贝地址", ModePage::Collect},
            {2, CollectMode::List, "列表地址：", "请输入列表地址", ModePage::Collect},
            {3, CollectMode::Shop, "店铺地址：", "请输入店铺地址", ModePage::Collect},
        };
        for (const Case& c : cases) {
            const QByteArray trace = QByteArray::number(c.number);
            ModeView start = initial_mode_view();
            // Each case starts in a mode other than the one its switch sets: Shop for switch 1,
            // Item otherwise. This way the address is always replaced rather than kept.
            start.mode = c.number == 1 ? CollectMode::Shop : CollectMode::Item;
            // A typed address rather than a placeholder, so its replacement is visible.
            start.address_text = "https://shop.example/";
            const ModeView v = apply_mode_switch(start, c.number);
            QVERIFY2(v.mode == c.mode, trace);
            QVERIFY2(same(v.address_caption, c.caption), trace);
            QVERIFY2(same(v.address_text, c.placeholder), trace);
            QVERIFY2(v.page == c.page, trace);
            QVERIFY2(v.picture == c.number, trace);
            QVERIFY2(!v.description.empty(), trace);
        }
    }

    // Switch 4 (settings) and switch 5 (help) keep the mode and the address. Switch 6 only sets
    // exit_requested, leaving the page and picture 5 as help left them.
    void sameModeKeepsTheAddressAndOtherSwitchesKeepTheMode() {
        ModeView v = initial_mode_view();
        v.address_text = "https://item.example/1";
        QVERIFY(same(apply_mode_switch(v, 1).address_text, "https://item.example/1"));
        // Item to List is a change of mode, so the typed address gives way to the list
        // placeholder.
        QVERIFY(same(apply_mode_switch(v, 2).address_text, "请输入列表地址"));

        const ModeView settings = apply_mode_switch(v, 4);
        QVERIFY(settings.mode == CollectMode::Item);
        QVERIFY(same(settings.address_text, "https://item.example/1"));
        QVERIFY(same(settings.description, "可以对采集的一些信息进行设置"));
        QVERIFY(settings.page == ModePage::Settings);
        const ModeView help = apply_mode_switch(settings, 5);
        QVERIFY(same(help.description, ""));
        QVERIFY(help.page == ModePage::Help);
        QVERIFY(same(help.address_text, "https://item.example/1"));
        const ModeView exit = apply_mode_switch(help, 6);
        QVERIFY(exit.exit_requested);
        QVERIFY(exit.page == ModePage::Help);
        QCOMPARE(exit.picture, 5);
    }

    // A click clears only an exact placeholder; one with an extra character stays. Losing focus
    // fills an empty box with the given mode's placeholder. Any text in the box is kept, even
    // another mode's placeholder.
    void addressBoxPlaceholders() {
        QVERIFY(same(address_box_after_click("请输入店铺地址"), ""));
        QVERIFY(same(address_box_after_click("请输入宝贝地址x"), "请输入宝贝地址x"));
        QVERIFY(same(address_box_after_focus_lost("", CollectMode::Item), "请输入宝贝地址"));
        QVERIFY(same(address_box_after_focus_lost("", CollectMode::List), "请输入列表地址"));
        QVERIFY(same(address_box_after_focus_lost("", CollectMode::Shop), "请输入店铺地址"));
        QVERIFY(same(address_box_after_focus_lost("请输入宝贝地址", CollectMode::Shop),
                     "请输入宝贝地址"));
    }
};

QTEST_MAIN(ModeViewTest)
#include "mode_view_test.moc"
