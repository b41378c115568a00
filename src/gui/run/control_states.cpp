#include "gui/run/control_states.h"

#include <QAction>
#include <QWidget>

#include "gui/base/gui_ui.h"

namespace tovrel::gui {
namespace {

// Changing the list while a run reads it, or while a list file replaces it, would move rows
// under the run's or the file's feet; a second analysis would overwrite the listing state the
// first is still reading. The list itself stays usable throughout, to scroll, select and copy
// from: during a run its status column is what the seller watches. What edits it is refused,
// the list menu's entries with the buttons that do the same.
// clang-format off
constexpr ControlRule kRules[] = {
    //  form name      idle   running listing list file
    {"开始",          true,  false,  true,   false},  // 生成数据包
    {"重试失败按钮",  true,  false,  true,   false},
    {"暂停按钮",      false, true,   true,   true},
    {"停止按钮",      false, true,   true,   true},
    {"添加到列表",    true,  false,  false,  true},
    {"添加到列表1",   true,  false,  true,   false},  // 导入列表
    {"添加到列表2",   true,  false,  true,   true},   // 更改
    {"超级列表框1",   true,  true,   true,   true},
    {"按钮6",         true,  false,  true,   false},  // 删除
    {"按钮7",         true,  false,  true,   false},  // 清空
    {"按钮8",         true,  true,   true,   false},  // 导出列表
    {"删除选中宝贝",  true,  false,  true,   false},  // the list menu's 删除
    {"导出宝贝列表",  true,  true,   true,   false},  // the list menu's 导出列表
};
// clang-format on

}  // namespace

std::span<const ControlRule> control_rules() {
    return kRules;
}

bool control_enabled(const ControlRule& rule, const PageActivity& activity) {
    const bool by_run = activity.running ? rule.running : rule.idle;
    return by_run && (!activity.listing || rule.while_listing) &&
           (!activity.list_file || rule.while_list_file);
}

void apply_control_states(QWidget* page, const PageActivity& activity) {
    for (const ControlRule& rule : kRules) {
        const QString name = qt_text(rule.form_name);
        const bool enabled = control_enabled(rule, activity);
        if (auto* control = page->findChild<QWidget*>(name))
            control->setEnabled(enabled);
        else if (auto* action = page->findChild<QAction*>(name))
            action->setEnabled(enabled);
    }
}

}  // namespace tovrel::gui
