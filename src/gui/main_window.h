#pragma once

#include <QMainWindow>

namespace tovrel::gui {

struct GuiApp;
class SettingsPage;
class HelpPage;

/// The main window: banner with the mode toolbar, the pages "采集", "配置", "帮助", the status
/// bar. Closing it hides it to the notification area.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(GuiApp& app, QWidget* parent = nullptr);

    SettingsPage* settings_page() const { return m_settings; }

private:
    GuiApp& m_app;
    SettingsPage* m_settings = nullptr;
    HelpPage* m_help = nullptr;
};

}  // namespace tovrel::gui
