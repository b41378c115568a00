#pragma once

#include <QDialog>

#include "core/ui.h"

namespace tovrel::gui {

/// "复制完成！": the counts of a finished run, the package folder, the help page, and — only
/// when some rows failed — "点击查看为什么会失败！" with the failed rows and their reasons.
class CompletionWindow : public QDialog {
    Q_OBJECT
public:
    explicit CompletionWindow(const RunCounts& counts, QWidget* parent = nullptr);

signals:
    /// The user asked for the help page about failures.
    void helpRequested();
};

}  // namespace tovrel::gui
