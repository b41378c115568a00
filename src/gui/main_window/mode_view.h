#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/itemlist/collect_mode.h"

// What the six switches of the mode toolbar and the menu "功能菜单" do to the main window, as
// data: the window only shows the ModeView it is given.

namespace tovrel::gui {

using itemlist::CollectMode;

/// The pages of the tab control "高级选择夹1".
enum class ModePage {
    Collect,   ///< "采集"
    Settings,  ///< "配置"
    Help,      ///< "帮助"
};

/// The caption of a page: "采集", "配置" or "帮助".
std::string_view mode_page_text(ModePage page);

/// One switch: its captions and what it sets (nothing where it leaves a thing unchanged).
struct ModeSwitch {
    int number;                                       ///< 1 to 6
    std::string_view toolbar_button;                  ///< caption of its toolbar button
    std::string_view menu_item;                       ///< caption of its item in "功能菜单"
    std::optional<CollectMode> mode;                  ///< the mode it chooses
    std::optional<std::string_view> description;      ///< text of the mode strip "透明标签14"
    std::optional<std::string_view> address_caption;  ///< text of "透明标签1"
    std::optional<std::string_view> placeholder;      ///< placeholder of the address box
    std::optional<ModePage> page;                     ///< page it selects
    bool sets_picture;  ///< sets the mode strip's picture number `number`
    bool opens_exit;    ///< opens the exit confirmation instead
};

/// The six switches, in toolbar order.
std::span<const ModeSwitch> mode_switches();

/// The switch of that number (1 to 6), or null.
const ModeSwitch* find_mode_switch(int number);

/// The placeholder of a mode: "请输入宝贝地址", "请输入列表地址" or "请输入店铺地址".
std::string_view placeholder_for(CollectMode mode);

/// True when the text is exactly one of the three placeholders.
bool is_placeholder(std::string_view text);

/// What the main window shows of the modes.
struct ModeView {
    CollectMode mode = CollectMode::Item;
    std::string description;                      ///< mode strip "透明标签14"
    std::string address_caption = "商品地址：";   ///< "透明标签1"
    std::string address_text = "请输入宝贝地址";  ///< address box "编辑框1"
    int picture = 1;                              ///< number of the mode strip's picture (1 to 5)
    ModePage page = ModePage::Collect;
    bool exit_requested = false;  ///< switch 6 was used: open the exit confirmation
};

/// The view right after start-up.
ModeView initial_mode_view();

/// The view after switch `number` (1 to 6) was used; an unknown number changes nothing.
ModeView apply_mode_switch(const ModeView& view, int number);

/// The address box after a left click: a placeholder (of any mode) is emptied.
std::string address_box_after_click(std::string_view text);

/// The address box after it lost the focus: an empty box gets the current mode's placeholder.
std::string address_box_after_focus_lost(std::string_view text, CollectMode mode);

}  // namespace tovrel::gui
