#include <QApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "core/platform/run_paths.h"
#include "gui/artwork/artwork.h"
#include "gui/base/background_job.h"
#include "gui/base/gui_app.h"
#include "gui/dialogs/dialogs.h"
#include "gui/main_window/main_window.h"
#include "gui/startup/demo_hooks.h"
#include "gui/startup/qt_chinese.h"
#include "gui/startup/recovery_offer.h"
#include "gui/startup/splash_window.h"
#include "gui/startup/startup_sequence.h"

namespace {

// How long the full progress bar stays before the splash closes.
constexpr int kSplashLingerMs = 300;

// The run directory: --home DIR, else $TOVREL_HOME, else the program's folder (or the user's
// data folder when the program's folder cannot hold its options).
std::filesystem::path run_directory(const QStringList& args) {
    const qsizetype at = args.indexOf(QStringLiteral("--home"));
    if (at >= 0 && at + 1 < args.size())
        return std::filesystem::path(args.at(at + 1).toStdString());
    if (const char* value = std::getenv("TOVREL_HOME"); value != nullptr && *value != '\0')
        return value;
    return tovrel::platform::default_run_directory(
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()));
}

void linger(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tovrel::gui::install_chinese_translation(application);
    // The window hides to the notification area; only the exit confirmation ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(tovrel::gui::application_icon());
    tovrel::gui::GuiApp app(run_directory(QApplication::arguments()));

    tovrel::gui::SplashWindow splash;
    splash.show();
    const tovrel::gui::StartupReport report =
        tovrel::gui::run_startup(app, {[&splash](const QString& s) { splash.set_status(s); },
                                       [&splash](int p) { splash.set_progress(p); }});
    if (!report.ready)
        return 0;

    tovrel::gui::MainWindow window(app);
    window.finish_startup();
    splash.set_progress(100);
    linger(kSplashLingerMs);
    splash.close();
    window.show();
    for (const tovrel::gui::StartupMessage& m : report.messages)
        tovrel::gui::show_message_box(&window, m.title, m.text);
    tovrel::gui::offer_recovery(app, &window, report.unfinished);
    QObject::connect(&window, &tovrel::gui::MainWindow::exitConfirmed, &application,
                     [] { QCoreApplication::exit(0); });
    tovrel::gui::apply_demo_hooks(window);
    const int code = QApplication::exec();
    // A cookie save of the login window may still be running; the last save follows it, so the
    // login cookies are kept for the next start.
    tovrel::gui::run_in_background(
        nullptr, [&app] { app.app.cookies().flush(); }, [] {});
    tovrel::gui::wait_for_background_work();
    return code;
}
