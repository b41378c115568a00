#pragma once

#include <QWidget>

namespace tovrel::gui {

/// The start-up window: a picture, a status line and a progress bar (0 to 100).
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    void set_status(const QString& text);
    void set_progress(int percent);
};

}  // namespace tovrel::gui
