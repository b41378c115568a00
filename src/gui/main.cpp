#include <QApplication>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "gui/gui_app.h"
#include "gui/main_window.h"

namespace {

// The run directory: --home DIR, else $TOVREL_HOME, else the program's folder.
std::filesystem::path run_directory(const QStringList& args) {
    const qsizetype at = args.indexOf(QStringLiteral("--home"));
    if (at >= 0 && at + 1 < args.size())
        return std::filesystem::path(args.at(at + 1).toStdString());
    if (const char* value = std::getenv("TOVREL_HOME"); value != nullptr && *value != '\0')
        return value;
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tovrel::gui::GuiApp app(run_directory(QApplication::arguments()));
    if (!app.app.start())
        return 0;
    tovrel::gui::MainWindow window(app);
    window.show();
    return application.exec();
}
