/*
 * Rewrites the box's text on a left click and on losing the focus, each time asking a helper for
 * the text to show; only the focus-out helper also takes the current mode, read through the
 * callback given at construction.
 */
#include "gui/main_window/address_box.h"

#include <QMouseEvent>
#include <utility>

#include "gui/base/form_names.h"
#include "gui/base/gui_ui.h"
#include "gui/main_window/mode_view.h"

namespace tovrel::gui {

AddressBox::AddressBox(std::function<itemlist::CollectMode()> mode, QWidget* parent)
    : QLineEdit(parent), m_mode(std::move(mode)) {
    set_form_name(this, QStringLiteral("编辑框1"), QStringLiteral("地址"));
    setText(qt_text(placeholder_for(itemlist::CollectMode::Item)));
}

void AddressBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QString after = qt_text(address_box_after_click(text().toStdString()));
        // Compared first, so a text the helper leaves unchanged is not reset with setText.
        if (after != text())
            setText(after);
    }
    QLineEdit::mousePressEvent(event);
}

void AddressBox::focusOutEvent(QFocusEvent* event) {
    const QString after = qt_text(address_box_after_focus_lost(text().toStdString(), m_mode()));
    if (after != text())
        setText(after);
    QLineEdit::focusOutEvent(event);
}

}  // namespace tovrel::gui
