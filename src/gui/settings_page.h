#pragma once

#include <QWidget>
#include <filesystem>

#include "core/options_snapshot.h"

namespace tovrel::gui {

/// The page "宝贝采集设置": one control per option, loaded from the settings file at start-up,
/// written back by "保存配置"; every change of a control reaches the workers' snapshot at once.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(OptionsSnapshot& options, std::filesystem::path settings_file,
                 QWidget* parent = nullptr);

    /// Loads the settings file into the controls and the snapshot (start-up).
    void load();

private:
    OptionsSnapshot& m_options;
    std::filesystem::path m_settings_file;
};

}  // namespace tovrel::gui
