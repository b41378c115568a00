#pragma once

#include <QTimer>
#include <QWidget>

namespace tovrel::gui {

/// "动画框1": a small animation at the top right of the window; a left click asks for the help
/// pages. It runs only while it is visible.
class AnimationBox : public QWidget {
    Q_OBJECT
public:
    explicit AnimationBox(QWidget* parent = nullptr);

    /// The frame shown now (it advances with the timer).
    int frame() const { return m_frame; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};

}  // namespace tovrel::gui
