#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace tovrel::gui {

class ModeToolbar;
class AnimationBox;

/// "透明标签3": the banner across the top with the mode toolbar, the maker's note "编辑框8" and
/// the animation box. It keeps its own colours when the sliders shift the window's palette.
class Banner : public QWidget {
    Q_OBJECT
public:
    explicit Banner(QWidget* parent = nullptr);

    ModeToolbar* toolbar() const { return m_toolbar; }
    AnimationBox* animation() const { return m_animation; }

    static constexpr int kWidth = 896;
    static constexpr int kHeight = 64;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModeToolbar* m_toolbar = nullptr;
    QPlainTextEdit* m_note = nullptr;
    AnimationBox* m_animation = nullptr;
};

}  // namespace tovrel::gui
