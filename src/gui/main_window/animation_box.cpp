/*
 * Draws a ring of eight dots around a bold initial, with the caption 使用帮助 to its right, and emits
 * clicked on a left press. A timer advances the frame counter every 90 ms and repaints, looping
 * over 48 frames. It runs only between the show and hide events. paintEvent derives each dot's
 * brightness from that counter.
 */
#include "gui/main_window/animation_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "gui/base/form_names.h"

namespace tovrel::gui {
namespace {

constexpr int kFrameMs = 90;
constexpr int kFrames = 48;
constexpr int kDots = 8;

}  // namespace

AnimationBox::AnimationBox(QWidget* parent) : QWidget(parent) {
    set_form_name(this, QStringLiteral("动画框1"), QStringLiteral("使用帮助"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("点击查看使用帮助"));
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % kFrames;
        update();
    });
}

// A ring of dots that brighten in turn around the product's initial.
void AnimationBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(height() / 2.0, height() / 2.0);
    const qreal radius = height() / 2.0 - 8;
    for (int i = 0; i < kDots; ++i) {
        const qreal angle = 2 * M_PI * i / kDots;
        // The highlight moves one dot every three frames, so the 48 frames make two turns; adding
        // 2*kDots keeps the value non-negative before the modulus. Example: frame 9, dot 1 gives
        // (3-1+16)%8 = 2, so alpha is 255-56 = 199; age runs 0 to 7, alpha down to 59.
        const int age = (m_frame / 3 - i + 2 * kDots) % kDots;
        QColor dot(255, 255, 255, 255 - age * 28);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * radius, 4, 4);
    }
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(QRectF(centre.x() - 10, centre.y() - 10, 20, 20), Qt::AlignCenter,
               QStringLiteral("T"));
    font.setPixelSize(13);
    p.setFont(font);
    p.drawText(QRectF(height(), 0, width() - height(), height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("使用帮助"));
}

void AnimationBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

void AnimationBox::showEvent(QShowEvent* event) {
    m_timer.start();
    QWidget::showEvent(event);
}

void AnimationBox::hideEvent(QHideEvent* event) {
    m_timer.stop();
    QWidget::hideEvent(event);
}

}  // namespace tovrel::gui
