#pragma once

class QCoreApplication;

namespace tovrel::gui {

/// Loads Qt's own Chinese translation, so that the texts Qt draws itself (an edit box's context
/// menu, standard buttons, file dialogs) appear in Chinese like every caption of the program.
/// False when the translation is not installed; the program then goes on with Qt's texts.
bool install_chinese_translation(QCoreApplication& application);

}  // namespace tovrel::gui
