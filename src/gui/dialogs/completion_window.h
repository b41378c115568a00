#pragma once

#include <QDialog>
#include <QString>

#include "core/ui.h"

class QPushButton;
class QVBoxLayout;
class QTreeWidget;
class QWidget;

namespace tovrel::gui {

/// "复制完成！": the counts of a finished run, the package folder, the help page, and — only
/// when some rows failed — "点击查看为什么会失败！" with the failed rows and their reasons.
/// Not modal; the caller shows it and decides when it goes away.
class CompletionWindow : public QDialog {
    Q_OBJECT
public:
    explicit CompletionWindow(const RunCounts& counts, QWidget* parent = nullptr);

signals:
    /// The user asked for a help page; helpTopicRequested, sent just before, names which one.
    void helpRequested();
    /// The user asked for the help page of a topic: "import" (importing the package and the
    /// problems met there) or "failures" (why items fail and what to do).
    void helpTopicRequested(const QString& topic);

private:
    void show_failures();
    void add_notices(QVBoxLayout* layout);
    void ask_help(const QString& topic);

    RunCounts m_counts;
    QWidget* m_failure_panel = nullptr;
};

}  // namespace tovrel::gui
