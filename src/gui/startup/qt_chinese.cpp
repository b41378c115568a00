/*
 * Makes the texts Qt draws itself Chinese. The default locale is fixed to Chinese (China). The
 * folders searched are the installed data folder's translations, when there is one, then Qt's own
 * translations path. The qtbase catalogue is installed from the first folder that loads it.
 */
#include "gui/startup/qt_chinese.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <filesystem>

#include "core/platform/run_paths.h"

namespace tovrel::gui {
namespace {

constexpr auto kTranslationsFolder = "translations";

}  // namespace

QLocale program_locale() {
    return QLocale(QLocale::Chinese, QLocale::China);
}

QStringList translation_folders(const QString& program_folder) {
    QStringList folders;
    const std::filesystem::path installed =
        platform::installed_data_folder(QFile::encodeName(program_folder).toStdString());
    // An empty path means there is no installed data folder, which leaves only Qt's folder in the
    // list.
    if (!installed.empty())
        folders << QFile::decodeName((installed / kTranslationsFolder).c_str());
    folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return folders;
}

bool install_chinese_translation(QCoreApplication& application, const QStringList& folders) {
    QLocale::setDefault(program_locale());
    // Parented to the application so an installed translator lives as long as it does; it is freed
    // below when no folder loads.
    auto* translator = new QTranslator(&application);
    for (const QString& folder : folders) {
        if (translator->load(program_locale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                             folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

bool install_chinese_translation(QCoreApplication& application) {
    return install_chinese_translation(application,
                                       translation_folders(QCoreApplication::applicationDirPath()));
}

}  // namespace tovrel::gui
