/*
 * Holds the tables behind the mode switches and computes the window's ModeView as a function of
 * the previous view and a switch number. apply_mode_switch copies the view and overwrites only the
 * fields that the switch's entry sets. The placeholder helpers let the address box show the
 * current mode's prompt when it is empty. They also clear the box on a click when it holds the
 * prompt of any mode.
 */
#include "gui/main_window/mode_view.h"

namespace tovrel::gui {
namespace {

struct ModePlaceholder {
    CollectMode mode;
    std::string_view placeholder;
};

// clang-format off
constexpr ModePlaceholder kPlaceholders[] = {
    {CollectMode::Item, "请输入宝贝地址"},
    {CollectMode::List, "请输入列表地址"},
    {CollectMode::Shop, "请输入店铺地址"},
};

// Switch 5 sets an empty description, which clears the strip's text; switch 6 sets no field and
// only raises exit_requested.
constexpr ModeSwitch kSwitches[] = {
    {1, "单个采集", "单个采集", CollectMode::Item,
     "【单个模式】 就是指定采集一个点宝贝 输入该宝贝地址即可进行采集 可以添加多个",
     "宝贝地址：", "请输入宝贝地址", ModePage::Collect, true, false},
    {2, "列表采集", "列表采集", CollectMode::List,
     "【列表模式】 就是仅仅采集某个店铺的一个分类 输入分类的网页地址即可进行采集",
     "列表地址：", "请输入列表地址", ModePage::Collect, true, false},
    {3, "店铺采集", "店铺采集", CollectMode::Shop,
     "【店铺模式】 就是采集整个店铺的所有宝贝 只需输入店铺的首页地址即可进行采集",
     "店铺地址：", "请输入店铺地址", ModePage::Collect, true, false},
    {4, "下载配置", "下载配置", std::nullopt, "可以对采集的一些信息进行设置",
     std::nullopt, std::nullopt, ModePage::Settings, true, false},
    {5, "使用帮助", "帮助", std::nullopt, "",
     std::nullopt, std::nullopt, ModePage::Help, true, false},
    {6, "退出系统", "退出", std::nullopt, std::nullopt,
     std::nullopt, std::nullopt, std::nullopt, false, true},
};
// clang-format on

}  // namespace

std::string_view mode_page_text(ModePage page) {
    switch (page) {
        case ModePage::Collect:
            return "采集";
        case ModePage::Settings:
            return "配置";
        case ModePage::Help:
            return "帮助";
    }
    // Reached only for a value outside the three enumerators; it falls back to the first page's
    // caption.
    return "采集";
}

std::span<const ModeSwitch> mode_switches() {
    return kSwitches;
}

const ModeSwitch* find_mode_switch(int number) {
    for (const ModeSwitch& s : kSwitches) {
        if (s.number == number)
            return &s;
    }
    return nullptr;
}

std::string_view placeholder_for(CollectMode mode) {
    for (const ModePlaceholder& m : kPlaceholders) {
        if (m.mode == mode)
            return m.placeholder;
    }
    // A mode with no entry in the table gets the Item placeholder.
    return kPlaceholders[0].placeholder;
}

bool is_placeholder(std::string_view text) {
    for (const ModePlaceholder& m : kPlaceholders) {
        if (m.placeholder == text)
            return true;
    }
    return false;
}

ModeView initial_mode_view() {
    return ModeView{};
}

ModeView apply_mode_switch(const ModeView& view, int number) {
    const ModeSwitch* s = find_mode_switch(number);
    ModeView next = view;
    // Cleared on every call, so a request is reported only by the view that follows switch 6; an
    // unknown number also clears it.
    next.exit_requested = false;
    if (s == nullptr)
        return next;
    if (s->opens_exit) {
        next.exit_requested = true;
        return next;
    }
    if (s->sets_picture)
        next.picture = s->number;
    if (s->description)
        next.description = std::string(*s->description);
    if (s->address_caption)
        next.address_caption = std::string(*s->address_caption);
    if (s->page)
        next.page = *s->page;
    // Example: from Item, switch 2 sets address_text to "请输入列表地址" and mode to List; using switch 2
    // again leaves whatever the user typed.
    if (s->mode) {
        // Only a change of mode replaces the address box; choosing the same mode keeps it.
        if (*s->mode != view.mode && s->placeholder)
            next.address_text = std::string(*s->placeholder);
        next.mode = *s->mode;
    }
    return next;
}

std::string address_box_after_click(std::string_view text) {
    // Matching any placeholder means a box still holding another mode's prompt is also emptied on
    // a click.
    return is_placeholder(text) ? std::string() : std::string(text);
}

std::string address_box_after_focus_lost(std::string_view text, CollectMode mode) {
    return text.empty() ? std::string(placeholder_for(mode)) : std::string(text);
}

}  // namespace tovrel::gui
