#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace tovrel::gui {

/// "编辑框2": the activity log. Read-only; it opens with the introduction, takes whole lines
/// in batches, and follows the newest line unless the user has scrolled up to read.
class ActivityLogView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ActivityLogView(QWidget* parent = nullptr);

    /// Appends the lines at the end, in order, in one edit.
    void append_lines(const QStringList& lines);
    /// True while the view shows the newest line.
    bool at_newest() const;
};

}  // namespace tovrel::gui
