#pragma once

#include <QWidget>

class QToolButton;

namespace tovrel::gui {

/// The six switch buttons on the banner, each an icon over its caption, 65 × 58 pixels, button
/// n at x = (n − 1) × 65 + 5 × n. Each button is named after its caption.
class ModeToolbar : public QWidget {
    Q_OBJECT
public:
    explicit ModeToolbar(QWidget* parent = nullptr);

    /// Button n (1 to 6), or null.
    QToolButton* button(int number) const;

    static constexpr int kButtonWidth = 65;
    static constexpr int kButtonHeight = 58;
    /// The left edge of button n.
    static constexpr int button_x(int number) { return (number - 1) * 65 + 5 * number; }

signals:
    /// Button n was clicked.
    void switchRequested(int number);

private:
    QList<QToolButton*> m_buttons;
};

}  // namespace tovrel::gui
