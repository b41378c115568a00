#pragma once

#include <QWidget>

namespace tovrel::gui {

/// The page "帮助": the help pages that ship with the program, in Chinese.
class HelpPage : public QWidget {
    Q_OBJECT
public:
    explicit HelpPage(QWidget* parent = nullptr);

    /// Shows a topic: "index", "item", "category", "shop", "login", "options", "import",
    /// "failures".
    void show_topic(const QString& topic);
};

}  // namespace tovrel::gui
