/*
 * Sends every box the window opens through dialog_hooks(): each function first checks its hook
 * and, when it is set, hands the call over and returns its answer; otherwise it builds the real Qt
 * box with Chinese captions and runs it. choose_file checks in a different order: the plain `file`
 * hook is used only while `file_dialog` is empty, so a test that sets `file_dialog` gets the fully
 * prepared QFileDialog instead of a ready path. All callers share the same hooks.
 */
#include "gui/dialogs/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "gui/dialogs/file_list_texts.h"
#include "gui/startup/qt_chinese.h"

namespace tovrel::gui {

DialogHooks& dialog_hooks() {
    // Function-local static: built on the first call, then shared by every caller, so a test
    // assigns members through the returned reference.
    static DialogHooks hooks;
    return hooks;
}

void show_message_box(QWidget* parent, const QString& title, const QString& text) {
    if (dialog_hooks().message) {
        dialog_hooks().message(title, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

int ask_question(QWidget* parent, const QString& title, const QString& text,
                 const QStringList& buttons) {
    if (dialog_hooks().question)
        return dialog_hooks().question(title, text, buttons);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added.append(box.addButton(caption, QMessageBox::ActionRole));
    box.exec();
    // The index follows the order of `buttons`: with {"是", "否"} a click on "否" gives 1. A close
    // that clicked none of the added buttons finds no match, so indexOf gives -1.
    return static_cast<int>(added.indexOf(box.clickedButton()));
}

QString choose_file(QWidget* parent, const QString& caption, const QString& filter, bool save,
                    const QString& default_suffix, const QString& folder) {
    // `file_dialog` wins over `file`, so a test can inspect the real dialog instead of only
    // supplying a path.
    if (dialog_hooks().file && !dialog_hooks().file_dialog)
        return dialog_hooks().file(caption, filter, save);
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(default_suffix);
    // Qt's own dialog, so that its captions follow the program's language on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::Accept,
                        save ? QStringLiteral("保存") : QStringLiteral("打开"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog.setLocale(program_locale());
    // The dialog is the proxy's parent, so the proxy is deleted together with the dialog.
    dialog.setProxyModel(new FileListTexts(&dialog));
    const int answer =
        dialog_hooks().file_dialog ? dialog_hooks().file_dialog(&dialog) : dialog.exec();
    // An accepted dialog with no selection also gives "", the same as a cancel.
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

int exec_dialog(QDialog* dialog) {
    if (dialog_hooks().exec)
        return dialog_hooks().exec(dialog);
    return dialog->exec();
}

void show_window(QDialog* dialog) {
    if (dialog_hooks().show) {
        dialog_hooks().show(dialog);
        return;
    }
    dialog->show();
    // raise and activateWindow bring a window that is already open, or hidden behind the main
    // window, to the front.
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace tovrel::gui
