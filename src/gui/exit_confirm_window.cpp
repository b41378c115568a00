/*
 * Creates the exit question as a dialog with only its window title set.
 */
#include "gui/exit_confirm_window.h"

namespace tovrel::gui {

ExitConfirmWindow::ExitConfirmWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("退出程序？"));
}

}  // namespace tovrel::gui
