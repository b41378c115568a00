#pragma once

#include <QLocale>
#include <QStringList>

class QCoreApplication;

namespace tovrel::gui {

/// The program's locale for everything Qt writes itself (dates, sizes, its own captions):
/// Chinese, whatever the system's locale is.
QLocale program_locale();

/// The folders Qt's Chinese translation is looked for in, in order: an installed program's own
/// (<prefix>/share/tovrel/translations), then Qt's.
QStringList translation_folders(const QString& program_folder);

/// Makes the program's locale the default and loads Qt's own Chinese translation from the
/// first of `folders` that has it, so that the texts Qt draws itself (an edit box's context
/// menu, standard buttons, file dialogs) appear in Chinese like every caption of the program.
/// False when no folder has the translation; the program then goes on with Qt's texts.
bool install_chinese_translation(QCoreApplication& application, const QStringList& folders);

/// The same from the folders of the running program.
bool install_chinese_translation(QCoreApplication& application);

}  // namespace tovrel::gui
