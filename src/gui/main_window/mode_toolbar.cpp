/*
 * Builds one auto-raised tool button per entry of mode_switches(). The buttons are placed by
 * absolute geometry rather than a layout. Each click becomes switchRequested with that switch's
 * number. The buttons are kept in toolbar order, so button(n) is entry n − 1 of the list.
 */
#include "gui/main_window/mode_toolbar.h"

#include <QToolButton>

#include "gui/artwork/artwork.h"
#include "gui/base/form_names.h"
#include "gui/base/gui_ui.h"
#include "gui/main_window/mode_view.h"

namespace tovrel::gui {

ModeToolbar::ModeToolbar(QWidget* parent) : QWidget(parent) {
    const auto switches = mode_switches();
    for (const ModeSwitch& s : switches) {
        const QString caption = qt_text(s.toolbar_button);
        auto* button = new QToolButton(this);
        set_form_name(button, caption, caption);
        button->setText(caption);
        button->setIcon(toolbar_icon(s.number));
        button->setIconSize(QSize(30, 30));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(button_x(s.number), 0, kButtonWidth, kButtonHeight);
        // Copied out so the lambda captures the switch number by value.
        const int number = s.number;
        connect(button, &QToolButton::clicked, this,
                [this, number] { emit switchRequested(number); });
        m_buttons.append(button);
    }
    // The width ends at the last button's right edge: with six switches, button_x(6) = 5 × 65 + 30
    // = 355, plus 65 gives a 420 × 58 toolbar.
    const int count = static_cast<int>(switches.size());
    setFixedSize(button_x(count) + kButtonWidth, kButtonHeight);
}

QToolButton* ModeToolbar::button(int number) const {
    // Numbers outside 1 to the button count, such as 0 or 7, give null instead of an out-of-range
    // access.
    if (number < 1 || number > m_buttons.size())
        return nullptr;
    return m_buttons.at(number - 1);
}

}  // namespace tovrel::gui
