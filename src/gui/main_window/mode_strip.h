#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace tovrel::gui {

/// "画板8": the mode strip under the banner, a picture per switch and the one-line description
/// "透明标签14" on it.
class ModeStrip : public QWidget {
    Q_OBJECT
public:
    explicit ModeStrip(QWidget* parent = nullptr);

    /// Shows picture n (1 to 5).
    void set_picture(int number);
    /// The picture shown now.
    int picture() const { return m_picture; }
    void set_description(const QString& text);
    QString description() const;

    static constexpr int kHeight = 38;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_picture = 1;
    QPixmap m_drawn;  // the picture at the strip's size, drawn once per picture and size
    int m_drawn_picture = 0;
    QLabel* m_description = nullptr;
};

}  // namespace tovrel::gui
