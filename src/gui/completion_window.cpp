/*
 * Only titles the dialog; the counts it is given are unused.
 */
#include "gui/completion_window.h"

namespace tovrel::gui {

CompletionWindow::CompletionWindow(const RunCounts&, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("复制完成！"));
}

}  // namespace tovrel::gui
