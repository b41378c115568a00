#include "gui/artwork/splash_picture.h"

#include <QFont>
#include <QPainter>

#include "gui/artwork/artwork.h"

namespace tovrel::gui {
namespace {

const QColor kLight(0xff, 0xf4, 0xea);

}  // namespace

QPixmap splash_picture(QSize size, qreal device_pixel_ratio) {
    QPixmap pixmap(size * device_pixel_ratio);
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const qreal w = area.width();
    const qreal h = area.height();

    // The picture is artwork; only the words are drawn here, in the desktop's own font, so the
    // Chinese tagline never depends on a font inside the picture.
    p.drawImage(area, render_artwork(QStringLiteral("splash.svg"), pixmap.size()));

    p.setPen(kLight);
    QFont title = p.font();
    title.setPixelSize(static_cast<int>(h * 0.16));
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(w * 0.06, h * 0.05, w * 0.6, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tovrel"));
    QFont subtitle = p.font();
    subtitle.setPixelSize(static_cast<int>(h * 0.065));
    subtitle.setBold(false);
    p.setFont(subtitle);
    p.drawText(QRectF(w * 0.06, h * 0.24, w * 0.7, h * 0.1), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("宝贝复制 · 一键生成数据包"));
    p.setPen(QColor(255, 255, 255, 160));
    p.drawText(QRectF(0, h * 0.88, w - 12, h * 0.1), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("V3.56"));
    return pixmap;
}

}  // namespace tovrel::gui
