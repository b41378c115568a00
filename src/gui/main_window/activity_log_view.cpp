#include "gui/main_window/activity_log_view.h"

#include <QScrollBar>
#include <QTextCursor>

#include "gui/base/form_names.h"
#include "gui/base/gui_ui.h"
#include "gui/main_window/window_texts.h"

namespace tovrel::gui {

ActivityLogView::ActivityLogView(QWidget* parent) : QPlainTextEdit(parent) {
    set_form_name(this, QStringLiteral("编辑框2"), QStringLiteral("操作记录"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Undo steps would keep a copy of every line appended.
    setUndoRedoEnabled(false);
    setPlainText(qt_text(kLogIntroduction));
    QScrollBar* bar = verticalScrollBar();
    // The user scrolling decides whether the view follows; the view's own scrolling does not.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (!m_scrolling)
            m_follow = at_newest();
    });
    // The range grows with new lines, and again when a hidden view is laid out on showing.
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        if (m_follow)
            scroll_to_newest();
    });
}

bool ActivityLogView::at_newest() const {
    const QScrollBar* bar = verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void ActivityLogView::scroll_to_newest() {
    m_scrolling = true;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_scrolling = false;
}

void ActivityLogView::append_lines(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    if (m_follow)
        scroll_to_newest();
}

}  // namespace tovrel::gui
