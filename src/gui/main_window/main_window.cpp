/*
 * Assembles the main window: banner, separator and mode strip over a body of three tabbed pages
 * beside the side panel. Mode switches from the toolbar, the menu and help requests all go through
 * use_switch. use_switch applies apply_mode_switch to m_view and pushes the result into the strip,
 * the address caption and text, and the current tab. connect_ui connects GuiUi's signals and keeps
 * the connections, so the destructor can drop them before the collect page shuts down. Closing the
 * window hides or minimises it; exitConfirmed is emitted only after the exit dialog is accepted.
 */
#include "gui/main_window/main_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/app/update_notice.h"
#include "gui/artwork/artwork.h"
#include "gui/base/form_names.h"
#include "gui/base/gui_app.h"
#include "gui/dialogs/completion_window.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/exit_confirm_window.h"
#include "gui/dialogs/page_range_dialog.h"
#include "gui/main_window/activity_log_view.h"
#include "gui/main_window/address_box.h"
#include "gui/main_window/animation_box.h"
#include "gui/main_window/banner.h"
#include "gui/main_window/collect_page.h"
#include "gui/main_window/help_page.h"
#include "gui/main_window/mode_strip.h"
#include "gui/main_window/mode_toolbar.h"
#include "gui/main_window/palette_sliders.h"
#include "gui/main_window/settings_page.h"
#include "gui/main_window/side_panel.h"
#include "gui/main_window/tray_icon.h"
#include "gui/main_window/window_texts.h"
#include "gui/run/run_controls.h"

namespace tovrel::gui {
namespace {

constexpr int kStatusPartWidth = 150;
constexpr int kPagesHeight = 466;

// The pages in the order the tabs are added below.
int page_index(ModePage page) {
    // Must match the addTab order in build_body.
    switch (page) {
        case ModePage::Collect:
            return 0;
        case ModePage::Settings:
            return 1;
        case ModePage::Help:
            return 2;
    }
    // Reached only for a value outside the enum; falls back to the collect page.
    return 0;
}

}  // namespace

MainWindow::MainWindow(GuiApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_view(initial_mode_view()) {
    setWindowTitle(qt_text(kWindowCaption));
    setWindowIcon(application_icon());
    // The window starts at kFormHeight; finish_startup grows it to kHeight.
    resize(kWidth, kFormHeight);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_banner = new Banner(central);
    // AlignLeft keeps the fixed-width banner at the left when the window is wider.
    layout->addWidget(m_banner, 0, Qt::AlignLeft);
    auto* separator = new QFrame(central);
    set_form_name(separator, QStringLiteral("画板3"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedHeight(2);
    layout->addWidget(separator);
    m_strip = new ModeStrip(central);
    layout->addWidget(m_strip);
    layout->addWidget(build_body(), 1);
    setCentralWidget(central);

    build_menu();
    build_status_bar();
    m_tray = new TrayIcon(windowTitle(), this);
    connect(m_tray, &TrayIcon::showWindowRequested, this, [this] {
        // Restores from hidden or minimised, then raises and focuses the window.
        showNormal();
        raise();
        activateWindow();
    });
    connect(m_tray, &TrayIcon::exitRequested, this, &MainWindow::confirm_exit);
    connect(m_banner->toolbar(), &ModeToolbar::switchRequested, this, &MainWindow::use_switch);
    connect(m_banner->animation(), &AnimationBox::clicked, this,
            [this] { show_help(QStringLiteral("index")); });
    connect(m_side, &SidePanel::helpRequested, this, &MainWindow::show_help);
    connect_ui();
}

MainWindow::~MainWindow() {
    // Set first, so a page-range request arriving during teardown returns no range instead of
    // opening a dialog.
    m_closing = true;
    // Dropping the GuiUi connections keeps log lines, messages and run events from reaching
    // widgets that are being destroyed.
    for (const QMetaObject::Connection& c : m_ui_connections)
        disconnect(c);
    m_collect->shut_down();
    // No analysis is left to ask, and the window that answered goes now.
    m_app.ui.set_page_range_asker({});
}

QWidget* MainWindow::build_body() {
    auto* body = new QWidget(this);
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pages = new QTabWidget(body);
    set_form_name(m_pages, QStringLiteral("高级选择夹1"));
    m_collect = new CollectPage(m_app, m_pages);
    m_pages->addTab(m_collect, qt_text(mode_page_text(ModePage::Collect)));
    // Takes the options and the settings file path that it loads from and saves to.
    m_settings = new SettingsPage(m_app.options, m_app.app.paths().settings_file(), m_pages);
    // A saved spacing or proxy counts for the next request, a run's or an analysis's.
    connect(m_settings, &SettingsPage::saveFinished, this,
            [this] { m_app.session.apply_network_settings(); });
    m_pages->addTab(m_settings, qt_text(mode_page_text(ModePage::Settings)));
    m_help = new HelpPage(m_pages);
    m_pages->addTab(m_help, qt_text(mode_page_text(ModePage::Help)));
    layout->addWidget(m_pages, 1);
    m_side = new SidePanel(body);
    layout->addWidget(m_side);
    return body;
}

void MainWindow::build_menu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("功能菜单"));
    menu->setObjectName(QStringLiteral("功能菜单"));
    // One menu item per mode switch; each one passes its number to use_switch, as the toolbar
    // does.
    for (const ModeSwitch& s : mode_switches()) {
        const QString caption = qt_text(s.menu_item);
        QAction* action = menu->addAction(caption);
        action->setObjectName(caption);
        const int number = s.number;
        connect(action, &QAction::triggered, this, [this, number] { use_switch(number); });
    }
}

void MainWindow::build_status_bar() {
    QStatusBar* bar = statusBar();
    set_form_name(bar, QStringLiteral("状态条1"));
    bar->setSizeGripEnabled(false);
    // Two fixed-width parts, the version text and the credit line, named 状态条1_1 and 状态条1_2.
    const QString parts[] = {qt_text(app::kVersionText), qt_text(kCreditLine)};
    int n = 1;
    for (const QString& text : parts) {
        auto* label = new QLabel(text, bar);
        set_form_name(label, QStringLiteral("状态条1_%1").arg(n++), text);
        label->setFixedWidth(kStatusPartWidth);
        bar->addWidget(label);
    }
    m_sliders = new PaletteSliders(bar);
    // A permanent widget, so the sliders stay at the right end of the status bar.
    bar->addPermanentWidget(m_sliders);
}

void MainWindow::connect_ui() {
    GuiUi* ui = &m_app.ui;
    RunControls* run = m_collect->run_controls();
    m_ui_connections << connect(ui, &GuiUi::logLines, m_collect->log_view(),
                                &ActivityLogView::append_lines)
                     << connect(ui, &GuiUi::message, this,
                                [this](const QString& title, const QString& text) {
                                    show_message_box(this, title, text);
                                })
                     << connect(ui, &GuiUi::completion, this, &MainWindow::show_completion)
                     << connect(ui, &GuiUi::runStateChanged, run, &RunControls::on_run_state)
                     << connect(ui, &GuiUi::rowFinished, run, &RunControls::on_row_finished)
                     << connect(ui, &GuiUi::runPausedForLogin, run,
                                &RunControls::on_paused_for_login);
    // Page-range requests are answered by this window; the destructor replaces the asker with an
    // empty one.
    m_app.ui.set_page_range_asker([this](int pages) { return ask_page_range(pages); });
}

void MainWindow::finish_startup() {
    // Done after construction: the window grows to its full height, the page area gets its minimum
    // height, the settings are loaded and the tray icon is shown.
    resize(width(), kHeight);
    m_pages->setMinimumHeight(kPagesHeight);
    m_settings->load();
    m_tray->show();
}

void MainWindow::use_switch(int number) {
    // The typed address is saved into m_view first, so apply_mode_switch sees it; the box is
    // rewritten below only when the switch changes the text.
    m_view.address_text = m_collect->address_box()->text().toStdString();
    const ModeView next = apply_mode_switch(m_view, number);
    // An exit switch changes nothing on screen; it only asks for confirmation.
    if (next.exit_requested) {
        confirm_exit();
        return;
    }
    m_strip->set_picture(next.picture);
    m_strip->set_description(qt_text(next.description));
    m_collect->set_address_caption(qt_text(next.address_caption));
    if (next.address_text != m_view.address_text)
        m_collect->address_box()->setText(qt_text(next.address_text));
    m_collect->set_mode(next.mode);
    m_pages->setCurrentIndex(page_index(next.page));
    // m_view takes the new state only after the widgets show it.
    m_view = next;
}

void MainWindow::confirm_exit() {
    ExitConfirmWindow dialog(this);
    // Only an accepted dialog emits exitConfirmed; any other result leaves the program running.
    if (exec_dialog(&dialog) == QDialog::Accepted)
        emit exitConfirmed();
}

void MainWindow::show_help(const QString& topic) {
    // Goes through use_switch with number 5, so the strip, caption and tabs change as for any
    // switch; the topic is shown after that.
    use_switch(5);
    m_help->show_topic(topic);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A hidden window with no icon to bring it back would leave the program unreachable.
    if (m_tray->can_bring_back())
        hide();
    else
        showMinimized();
    // The event is ignored in both branches, so the close button never ends the program; ending
    // goes through confirm_exit.
    event->ignore();
}

void MainWindow::show_completion(const RunCounts& counts) {
    auto* window = new CompletionWindow(counts, this);
    // Parented to the window and deleted when closed, so each completion opens a window that frees
    // itself.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window names the page it wants: the failures or the import tutorial.
    connect(window, &CompletionWindow::helpTopicRequested, this, &MainWindow::show_help);
    show_window(window);
}

std::optional<PageRange> MainWindow::ask_page_range(int page_count) {
    if (m_closing)
        return std::nullopt;
    PageRangeDialog dialog(page_count, this);
    // The exec result is not checked; the answer is whatever dialog.range() returns.
    exec_dialog(&dialog);
    return dialog.range();
}

}  // namespace tovrel::gui
