#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace tovrel {

/// Which of the three link radio buttons is selected; the window can leave all three cleared.
enum class LinkHandling {
    None,     // no button selected
    Keep,     // "单选框5" "不处理描述中的超链接" (qcl 1)
    Remove,   // "单选框4" "自动去除描述中超链接" (qcl 2)
    Replace,  // "单选框3" "将描述中超链接替换为：" (qcl 3)
};

/// Which of the two package-version radio buttons is selected; both may be cleared at first.
enum class VersionChoice {
    None,
    Taobao4,  // "单选框1" "生成淘宝助理4.X数据"
    Taobao5,  // "单选框2" "生成淘宝助理5.X数据"
};

/// The state of every option control on the settings page "宝贝采集设置".
struct OptionControls {
    bool download_pictures = false;               ///< "选择框6": download description pictures
    std::string failure_text;                     ///< "组合框1": the combo box's current text
    LinkHandling links = LinkHandling::None;      ///< "单选框5" / "单选框4" / "单选框3"
    std::string link_replacement;                 ///< "编辑框4": the address that replaces links
    bool cut_long_alias = false;                  ///< "选择框1" (zly): cut custom names over 16
    bool drop_sale_properties = false;            ///< "选择框2" (xsby)
    bool drop_property_aliases = false;           ///< "选择框3" (bmby)
    bool remove_promotion_tables = false;         ///< "选择框4" (qccx)
    bool custom_to_standard = false;              ///< "选择框5" (zdyzbb)
    VersionChoice version = VersionChoice::None;  ///< "单选框1" / "单选框2"

    bool operator==(const OptionControls&) const = default;
};

/// The three values copied from the settings page only when the settings are loaded or saved.
struct Settings {
    int download = 0;          ///< description pictures: 1 download, 0 not
    int failure_handling = 0;  ///< 1 keep, 2 delete, 3 download again then delete; 0 until set
    int version = 0;           ///< package version 4 or 5; 0 until loaded

    bool operator==(const Settings&) const = default;
};

/// A thread-safe copy of the option controls and the Settings values: the UI thread updates it on
/// every change, workers of a run read copies of it and never touch a control.
class OptionsSnapshot {
public:
    /// A copy of the option controls as they are now.
    OptionControls get() const;
    /// Replaces the whole state of the option controls.
    void set(const OptionControls& controls);
    /// Changes the option controls in one locked step.
    void update(const std::function<void(OptionControls&)>& change);

    /// A copy of the Settings values.
    Settings settings() const;
    /// Replaces the Settings values (at load and at save only).
    void set_settings(const Settings& values);

private:
    mutable std::mutex m_mutex;
    OptionControls m_controls;
    Settings m_settings;
};

}  // namespace tovrel
