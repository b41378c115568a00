#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace tovrel::gui {

/// "编辑框2": the activity log. Read-only; it opens with the introduction, takes whole lines
/// in batches, and follows the newest line unless the user has scrolled up to read — also
/// while it is hidden (the window in the notification area) and when it is shown again.
class ActivityLogView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ActivityLogView(QWidget* parent = nullptr);

    /// Appends the lines at the end, in order, in one edit.
    void append_lines(const QStringList& lines);
    /// True while the view shows the newest line.
    bool at_newest() const;
    /// True while the view follows the newest line (the user has not scrolled up).
    bool following() const { return m_follow; }

private:
    void scroll_to_newest();

    bool m_follow = true;
    bool m_scrolling = false;
};

}  // namespace tovrel::gui
