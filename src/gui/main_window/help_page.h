#pragma once

#include <QWidget>

class QTextBrowser;

namespace tovrel::gui {

/// The page "帮助": the help pages that ship with the program, in Chinese.
class HelpPage : public QWidget {
    Q_OBJECT
public:
    explicit HelpPage(QWidget* parent = nullptr);

    /// Shows a topic: "index", "item", "category", "shop", "login", "options", "import",
    /// "failures". An unknown topic shows the index.
    void show_topic(const QString& topic);

private:
    QTextBrowser* m_browser = nullptr;
};

}  // namespace tovrel::gui
