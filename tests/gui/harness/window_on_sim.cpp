/*
 * Test fixtures for the main window. DialogScript replaces the global dialog hooks, so each
 * message, question, file dialog and modal dialog is recorded and answered from its queues until
 * it is destroyed. WindowOnSim brings up the market simulator, then a temporary HOME holding
 * endpoints and options, then a GuiApp through run_startup, and finally the main window. Its
 * constructor stops at the first failing step, which leaves started() false. Its destructor tears
 * these down in reverse order and restores HOME.
 */
#include "harness/window_on_sim.h"

#include <QAbstractButton>
#include <QTest>

#include "core/text/codepage.h"
#include "gui/dialogs/dialogs.h"
#include "marketsim/category_routes.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/shop_routes.h"

namespace tovrel::test {

DialogScript::DialogScript() {
    gui::DialogHooks& hooks = gui::dialog_hooks();
    hooks.message = [this](const QString& title, const QString& text) {
        messages.emplace_back(title, text);
    };
    hooks.question = [this](const QString& title, const QString& text, const QStringList& b) {
        questions.push_back({title, text, b});
        // An empty queue answers -1 rather than blocking the test.
        if (answers.empty())
            return -1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    };
    hooks.file = [this](const QString& caption, const QString& filter, bool save) {
        files_asked.push_back({caption, filter, save});
        if (files.empty())
            return QString();
        const QString file = files.front();
        files.pop_front();
        return file;
    };
    hooks.exec = [this](QDialog* dialog) {
        executed.push_back(QString::fromLatin1(dialog->metaObject()->className()));
        // With no exec handler set, every modal dialog counts as rejected and returns at once.
        return exec ? exec(dialog) : static_cast<int>(QDialog::Rejected);
    };
    hooks.show = [this](QDialog* dialog) { shown.append(dialog); };
}

DialogScript::~DialogScript() {
    // The hooks capture this, so they are reset to defaults before the object goes away.
    gui::dialog_hooks() = gui::DialogHooks{};
}

bool DialogScript::saw(const QString& title, const QString& text) const {
    for (const auto& m : messages) {
        if (m.first == title && m.second == text)
            return true;
    }
    return false;
}

WindowOnSim::WindowOnSim(marketsim::PoolEntries pool) {
    m_old_home = qgetenv("HOME");
    // Everything the program puts under the home directory lands in the temporary directory, and
    // clearing XDG_CONFIG_HOME keeps configuration from being sent elsewhere.
    qputenv("HOME", QByteArray::fromStdString(home.path().string()));
    qunsetenv("XDG_CONFIG_HOME");

    marketsim::add_pool_routes(server, pool);
    marketsim::add_shop_routes(server);
    marketsim::add_category_routes(server);
    // Each early return leaves m_started false, which tests check through started().
    if (!server.start())
        return;
    // Item pages name the https listener's port, so the item services come after start().
    marketsim::add_item_routes(server);
    marketsim::add_item_media_routes(server);
    marketsim::add_description_routes(server);
    marketsim::add_picture_routes(server);
    if (!server.write_endpoints(home.path()))
        return;
    // Description pictures stay out: a run is quicker, and the pictures are tested elsewhere.
    home.write("options/options.ini",
               text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\n[SAVE]\r\ntype=5\r\n"));

    app = std::make_unique<gui::GuiApp>(home.path());
    // run_startup gets an empty second argument, and a report that is not ready stops here without
    // building a window.
    report = gui::run_startup(*app, {});
    if (!report.ready)
        return;
    window = std::make_unique<gui::MainWindow>(*app);
    window->finish_startup();
    m_started = true;
}

WindowOnSim::~WindowOnSim() {
    // The window was built on *app, so it goes first, and the server stops only after both are
    // gone.
    window.reset();
    app.reset();
    server.stop();
    qputenv("HOME", m_old_home);
}

bool WindowOnSim::click(const QString& name) const {
    auto* button = find<QAbstractButton>(name);
    // A missing or disabled button yields false with no click, so a test can tell "off" apart from
    // "clicked".
    if (button == nullptr || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool WindowOnSim::enabled(const QString& name) const {
    const QWidget* control = find(name);
    return control != nullptr && control->isEnabled();
}

std::string WindowOnSim::shop(std::string_view label) const {
    return marketsim::shop_home_address(server, label);
}

std::string WindowOnSim::single_item(std::string_view id) const {
    return server.http_base_url() + std::string(marketsim::kSingleItemPath) +
           "?id=" + std::string(id) + "&form=1&title=1";
}

}  // namespace tovrel::test
