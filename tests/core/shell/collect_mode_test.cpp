/*
 * Tests the view logic of the collect page. initial_mode_view gives the start state, and
 * apply_mode_switch turns a switch number into a new ModeView. Numbers 1 to 3 pick item, list and
 * shop collecting and reset the address box to that mode's placeholder, unless the mode stays the
 * same. 4 and 5 change only page and description, and 6 only requests exit. The address-box
 * helpers clear a placeholder on click and put back the current mode's placeholder when an empty
 * box loses focus.
 */
#include "core/shell/collect_mode.h"

#include <gtest/gtest.h>

namespace tovrel::shell {
namespace {

TEST(CollectModeTest, StartsInItemModeWithTheFormsTexts) {
    const ModeView v = initial_mode_view();
    EXPECT_EQ(v.mode, CollectMode::Item);
    // The start caption 商品地址： differs from the 宝贝地址： that switch 1 shows.
    EXPECT_EQ(v.address_caption, "商品地址：");
    EXPECT_EQ(v.description, "");
    EXPECT_EQ(v.address_text, "请输入宝贝地址");
    EXPECT_EQ(v.picture, 1);
}

TEST(CollectModeTest, SwitchesSetTheirTexts) {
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
        SCOPED_TRACE(c.number);
        ModeView start = initial_mode_view();
        // Each switch starts from another mode, so it is a real change and the typed address is
        // replaced.
        start.mode = c.number == 1 ? CollectMode::Shop : CollectMode::Item;
        start.address_text = "https://shop.example/";
        const ModeView v = apply_mode_switch(start, c.number);
        EXPECT_EQ(v.mode, c.mode);
        EXPECT_EQ(v.address_caption, c.caption);
        EXPECT_EQ(v.address_text, c.placeholder);
        EXPECT_EQ(v.page, c.page);
        // The picture number equals the switch number for modes.
        EXPECT_EQ(v.picture, c.number);
        EXPECT_FALSE(v.description.empty());
        EXPECT_EQ(collect_mode_text(c.mode), std::string_view(c.number == 1   ? "单品"
                                                              : c.number == 2 ? "列表"
                                                                              : "店铺"));
    }
}

TEST(CollectModeTest, SameModeKeepsTheAddressAndOtherSwitchesKeepTheMode) {
    ModeView v = initial_mode_view();
    v.address_text = "https://item.example/1";
    // Switching to the current mode keeps what was typed; switching to another mode replaces it
    // with that mode's placeholder.
    EXPECT_EQ(apply_mode_switch(v, 1).address_text, "https://item.example/1");
    EXPECT_EQ(apply_mode_switch(v, 2).address_text, "请输入列表地址");

    const ModeView settings = apply_mode_switch(v, 4);
    EXPECT_EQ(settings.mode, CollectMode::Item);
    EXPECT_EQ(settings.address_text, "https://item.example/1");
    EXPECT_EQ(settings.description, "可以对采集的一些信息进行设置");
    EXPECT_EQ(settings.page, ModePage::Settings);
    const ModeView help = apply_mode_switch(settings, 5);
    EXPECT_EQ(help.description, "");
    EXPECT_EQ(help.page, ModePage::Help);
    EXPECT_EQ(help.address_text, "https://item.example/1");
    const ModeView exit = apply_mode_switch(help, 6);
    EXPECT_TRUE(exit.exit_requested);
    // Exit changes neither page nor picture, so the picture stays 5 from the help switch.
    EXPECT_EQ(exit.page, ModePage::Help);
    EXPECT_EQ(exit.picture, 5);
}

TEST(CollectModeTest, AddressBoxPlaceholders) {
    EXPECT_EQ(address_box_after_click("请输入店铺地址"), "");
    // Only an exact placeholder is cleared on click; any extra text keeps the box as it is.
    EXPECT_EQ(address_box_after_click("请输入宝贝地址x"), "请输入宝贝地址x");
    EXPECT_EQ(address_box_after_focus_lost("", CollectMode::Item), "请输入宝贝地址");
    EXPECT_EQ(address_box_after_focus_lost("", CollectMode::List), "请输入列表地址");
    EXPECT_EQ(address_box_after_focus_lost("", CollectMode::Shop), "请输入店铺地址");
    // A box that is not empty is kept when focus leaves, even if it holds another mode's
    // placeholder.
    EXPECT_EQ(address_box_after_focus_lost("请输入宝贝地址", CollectMode::Shop), "请输入宝贝地址");
    EXPECT_EQ(collect_mode_from_text("店铺"), CollectMode::Shop);
    // Only the Chinese mode names map to a mode; an English name gives none.
    EXPECT_FALSE(collect_mode_from_text("shop").has_value());
}

}  // namespace
}  // namespace tovrel::shell
