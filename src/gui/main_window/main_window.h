#pragma once

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <optional>

#include "core/ui.h"
#include "gui/main_window/mode_view.h"

class QTabWidget;

namespace tovrel::gui {

struct GuiApp;
class Banner;
class CollectPage;
class HelpPage;
class ModeStrip;
class PaletteSliders;
class SettingsPage;
class SidePanel;
class TrayIcon;

/// The main window: the banner with the mode toolbar, the mode strip, the pages "采集", "配置"
/// and "帮助" with the side panel, the status bar with the palette sliders, the menu
/// "功能菜单" and the notification-area icon. The close box hides it to the notification area
/// (or minimises it where the desktop has none); the program ends only through the exit
/// confirmation.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(GuiApp& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The start-up steps that follow the credential pool: the final height, the settings in
    /// their controls, the notification-area icon.
    void finish_startup();
    /// Switch n (1 to 6) of the toolbar and the menu.
    void use_switch(int number);
    /// Opens the exit confirmation; "确 定" emits exitConfirmed().
    void confirm_exit();
    /// Shows the page "帮助" at a topic.
    void show_help(const QString& topic);

    itemlist::CollectMode mode() const { return m_view.mode; }
    CollectPage* collect_page() const { return m_collect; }
    SettingsPage* settings_page() const { return m_settings; }
    HelpPage* help_page() const { return m_help; }
    QTabWidget* pages() const { return m_pages; }
    ModeStrip* mode_strip() const { return m_strip; }
    Banner* banner() const { return m_banner; }
    TrayIcon* tray_icon() const { return m_tray; }

    static constexpr int kWidth = 900;
    static constexpr int kFormHeight = 713;
    static constexpr int kHeight = 700;

signals:
    /// The user confirmed the exit: the program ends.
    void exitConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* build_body();
    void build_menu();
    void build_status_bar();
    void connect_ui();
    void show_completion(const RunCounts& counts);
    std::optional<PageRange> ask_page_range(int page_count);

    GuiApp& m_app;
    ModeView m_view;
    bool m_closing = false;
    QList<QMetaObject::Connection> m_ui_connections;

    Banner* m_banner = nullptr;
    ModeStrip* m_strip = nullptr;
    QTabWidget* m_pages = nullptr;
    CollectPage* m_collect = nullptr;
    SettingsPage* m_settings = nullptr;
    HelpPage* m_help = nullptr;
    SidePanel* m_side = nullptr;
    PaletteSliders* m_sliders = nullptr;
    TrayIcon* m_tray = nullptr;
};

}  // namespace tovrel::gui
