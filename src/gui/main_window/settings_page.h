#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/options_snapshot.h"
#include "gui/base/background_job.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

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

    /// The option controls as the page shows them.
    OptionControls controls() const;

signals:
    /// "保存配置" has finished writing and its message has been shown.
    void saveFinished();

private:
    /// A message the save wants shown: title, text.
    using Message = std::pair<std::string, std::string>;

    void build_controls();
    void connect_changes();
    void build_import_and_network_controls(QVBoxLayout* page);
    void connect_import_and_network_changes();
    void show_controls(const OptionControls& controls);
    void save();
    void finish_save(const std::vector<Message>& messages);

    OptionsSnapshot& m_options;
    std::filesystem::path m_settings_file;

    QCheckBox* m_download = nullptr;
    QComboBox* m_failure = nullptr;
    QButtonGroup* m_links = nullptr;
    QLineEdit* m_link_replacement = nullptr;
    std::array<QCheckBox*, 5> m_special{};
    QButtonGroup* m_versions = nullptr;
    QLineEdit* m_import_folder = nullptr;
    QSpinBox* m_request_delay = nullptr;
    QLineEdit* m_proxy = nullptr;
    QLineEdit* m_proxy_password = nullptr;
    QPushButton* m_save = nullptr;
    // Last member: its destructor waits for a save in progress while the rest still exists.
    BackgroundJob m_writer;
};

}  // namespace tovrel::gui
