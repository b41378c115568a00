#pragma once

#include <QFrame>

class QTextBrowser;

namespace tovrel::gui {

/// "图片框3" with the page view "超文本浏览框1" on the right of the window: short tips that ship
/// with the program. A link to a help topic asks for that topic instead of leaving the window.
class SidePanel : public QFrame {
    Q_OBJECT
public:
    explicit SidePanel(QWidget* parent = nullptr);

    QTextBrowser* browser() const { return m_browser; }

    static constexpr int kWidth = 184;
    static constexpr int kHeight = 533;

signals:
    /// A link "help:<topic>" was followed.
    void helpRequested(const QString& topic);

private:
    QTextBrowser* m_browser = nullptr;
};

}  // namespace tovrel::gui
