#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

// Every modal box the window opens goes through here, with Chinese captions on its buttons, so
// that no English caption appears and a test can answer each box through a hook instead of a
// person.

namespace tovrel::gui {

/// What tests put in place of a person; an empty hook leaves the real box.
struct DialogHooks {
    /// A message box: title, text.
    std::function<void(const QString& title, const QString& text)> message;
    /// A question: returns the index of the chosen button, -1 for a closed box.
    std::function<int(const QString& title, const QString& text, const QStringList& buttons)>
        question;
    /// A file dialog: returns the chosen path, "" for cancel.
    std::function<QString(const QString& caption, const QString& filter, bool save)> file;
    /// The real file dialog, set up and about to open (before `file`): returns what exec()
    /// would, so that a test can look at it.
    std::function<int(QFileDialog* dialog)> file_dialog;
    /// Any other modal dialog (page range, exit): returns what exec() would.
    std::function<int(QDialog* dialog)> exec;
    /// A window that stays open beside the main window (completion): takes the place of show().
    std::function<void(QDialog* dialog)> show;
};

/// The hooks in effect (none by default).
DialogHooks& dialog_hooks();

/// Shows a message box with one button "确定".
void show_message_box(QWidget* parent, const QString& title, const QString& text);

/// Asks a question with buttons of the given captions (in order); the index of the chosen one,
/// -1 when the box was closed.
int ask_question(QWidget* parent, const QString& title, const QString& text,
                 const QStringList& buttons);

/// A file dialog for opening (save false) or saving, opened in `folder` (the working folder when
/// empty); "" when cancelled.
QString choose_file(QWidget* parent, const QString& caption, const QString& filter, bool save,
                    const QString& default_suffix, const QString& folder = {});

/// Runs a modal dialog (through the hook in tests).
int exec_dialog(QDialog* dialog);

/// Shows a window that is not modal (through the hook in tests).
void show_window(QDialog* dialog);

}  // namespace tovrel::gui
