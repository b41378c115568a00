/*
 * Builds the main window as a tab widget holding the "采集", "配置" and "帮助" pages. The settings page
 * edits the application's options against the run directory's settings file.
 */
#include "gui/main_window.h"

#include <QTabWidget>

#include "gui/form_names.h"
#include "gui/gui_app.h"
#include "gui/help_page.h"
#include "gui/settings_page.h"

namespace tovrel::gui {

MainWindow::MainWindow(GuiApp& app, QWidget* parent) : QMainWindow(parent), m_app(app) {
    setWindowTitle(QStringLiteral("Tovrel V3.56"));
    resize(900, 713);
    auto* tabs = new QTabWidget(this);
    set_form_name(tabs, QStringLiteral("高级选择夹1"));
    // The "采集" tab is given only an empty widget here.
    tabs->addTab(new QWidget(tabs), QStringLiteral("采集"));
    // The settings page receives the shared options and the settings file path from the app.
    m_settings = new SettingsPage(m_app.options, m_app.app.paths().settings_file(), tabs);
    tabs->addTab(m_settings, QStringLiteral("配置"));
    m_help = new HelpPage(tabs);
    tabs->addTab(m_help, QStringLiteral("帮助"));
    setCentralWidget(tabs);
}

}  // namespace tovrel::gui
