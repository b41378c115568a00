#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tovrel::gui {

/// The start-up window: a picture, a status line and a progress bar (0 to 100).
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    /// Shows a line of start-up progress under the picture.
    void set_status(const QString& text);
    /// Values outside 0 to 100 are held at the ends.
    void set_progress(int percent);

private:
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

}  // namespace tovrel::gui
