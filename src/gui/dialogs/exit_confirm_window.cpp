/*
 * Builds the modal exit question: a question icon and the prompt text above a row with two
 * buttons. "确 定" is wired to accept and "取 消" to reject, so exec() returns Accepted only when the
 * user confirms. Each button passes its own caption to set_form_name for both names.
 */
#include "gui/dialogs/exit_confirm_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/base/form_names.h"

namespace tovrel::gui {

ExitConfirmWindow::ExitConfirmWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("退出程序？"));
    // The size is fixed, so the layout never grows the window past 273 by 163.
    setFixedSize(273, 163);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* message = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setObjectName(QStringLiteral("图标"));
    message->addWidget(icon);
    auto* text = new QLabel(QStringLiteral("你是否确定退出程序！"), this);
    text->setObjectName(QStringLiteral("退出提示"));
    // Stretch 1 lets the text, not the icon, take the spare width.
    message->addWidget(text, 1);
    // The message row takes the spare height, which keeps the buttons at the bottom edge.
    layout->addLayout(message, 1);

    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes both buttons to the right.
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    set_form_name(ok, ok->text(), ok->text());
    buttons->addWidget(ok);
    auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
    set_form_name(cancel, cancel->text(), cancel->text());
    // Quitting is never the default: Enter keeps the program running.
    cancel->setDefault(true);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace tovrel::gui
