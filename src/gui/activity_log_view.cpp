/*
 * A read-only plain-text log that starts with the introduction and grows by batches of lines;
 * append_lines asks at_newest before each insertion whether to keep the view pinned to the bottom
 * or to hold the position the user scrolled to.
 */
#include "gui/activity_log_view.h"

#include <QScrollBar>
#include <QTextCursor>

#include "gui/form_names.h"
#include "gui/gui_ui.h"
#include "gui/window_texts.h"

namespace tovrel::gui {

ActivityLogView::ActivityLogView(QWidget* parent) : QPlainTextEdit(parent) {
    set_form_name(this, QStringLiteral("编辑框2"), QStringLiteral("操作记录"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Undo steps would keep a copy of every line appended.
    setUndoRedoEnabled(false);
    setPlainText(qt_text(kLogIntroduction));
}

bool ActivityLogView::at_newest() const {
    const QScrollBar* bar = verticalScrollBar();
    // Treats any value at or past the maximum as the bottom, which also holds when the text fits
    // without scrolling and both are 0.
    return bar->value() >= bar->maximum();
}

void ActivityLogView::append_lines(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    QScrollBar* bar = verticalScrollBar();
    // Read before inserting, because the insertion raises the scroll bar's maximum and would make
    // the view seem scrolled up.
    const bool follow = at_newest();
    const int kept = bar->value();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // The document never ends in a newline, so each batch starts with one, and the whole batch
    // goes in with a single insertion.
    cursor.insertText(QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    // Restoring the old value keeps the lines the user was reading in place while new ones arrive
    // below.
    bar->setValue(follow ? bar->maximum() : kept);
}

}  // namespace tovrel::gui
