/*
 * Builds a fixed 460 by 334 frameless splash window. A picture label covers the top 280 pixels,
 * and a status label and a progress bar sit beneath it at fixed positions. The setters touch only
 * those two widgets.
 */
#include "gui/startup/splash_window.h"

#include <algorithm>

#include <QLabel>
#include <QPalette>
#include <QProgressBar>

#include "gui/artwork/splash_picture.h"
#include "gui/base/form_names.h"

namespace tovrel::gui {
namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 334;
constexpr int kPictureHeight = 280;

}  // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xf4, 0xe9, 0xd8)));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("启动图片"));
    picture->setGeometry(0, 0, kWidth, kPictureHeight);
    // Drawn at the window's device pixel ratio so the picture matches the screen's pixel density.
    picture->setPixmap(splash_picture(QSize(kWidth, kPictureHeight), devicePixelRatioF()));

    m_status = new QLabel(this);
    set_form_name(m_status, QStringLiteral("透明标签1"));
    // Starts at y 286 with 12-pixel margins on each side, so it is 436 wide; the bar below starts
    // at y 310 and ends at 326.
    m_status->setGeometry(12, kPictureHeight + 6, kWidth - 24, 20);

    m_progress = new QProgressBar(this);
    set_form_name(m_progress, QStringLiteral("进度条1"), QStringLiteral("启动进度"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(12, kPictureHeight + 30, kWidth - 24, 16);
}

void SplashWindow::set_status(const QString& text) {
    m_status->setText(text);
    m_status->setAccessibleName(text);
}

void SplashWindow::set_progress(int percent) {
    // For example, 120 shows as 100 and -5 shows as 0.
    m_progress->setValue(std::clamp(percent, 0, 100));
}

}  // namespace tovrel::gui
