/*
 * Paints the splash picture at a logical size and device pixel ratio: a diagonal gradient with two
 * faint circles, then a listing card, an arrow, an open parcel with a smaller card over it, and
 * finally the title, subtitle and version text. Every position, extent and font size is a fraction
 * of the width or height, so the picture scales with the requested size.
 */
#include "gui/splash_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace tovrel::gui {
namespace {

// The palette is shared by all the drawing helpers: kDeep and kSea make the background gradient,
// and kSand and kAmber are the accents.
const QColor kDeep(0x12, 0x3d, 0x5c);
const QColor kSea(0x1f, 0x7a, 0x8c);
const QColor kSand(0xf4, 0xe9, 0xd8);
const QColor kAmber(0xf2, 0xa6, 0x3b);
const QColor kCard(0xff, 0xff, 0xff);

// A listing card: a picture area and three text lines.
void draw_card(QPainter& p, const QRectF& r, const QColor& picture) {
    p.setPen(Qt::NoPen);
    // The shadow is drawn first as a translucent copy moved 3 right and 4 down, so the white card
    // covers all of it except along its right and bottom edges.
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(r.translated(3, 4), 8, 8);
    p.setBrush(kCard);
    p.drawRoundedRect(r, 8, 8);
    // The picture area is inset 8 on each side and is half the card's height; for example, a 100
    // by 200 card gives an 84 by 100 area.
    const QRectF pic(r.left() + 8, r.top() + 8, r.width() - 16, r.height() * 0.5);
    p.setBrush(picture);
    p.drawRoundedRect(pic, 5, 5);
    // A small sun and hill inside the picture.
    p.setBrush(kSand);
    // The sun's centre sits 72% across and 32% down the picture, with a radius of 14% of the
    // picture's height.
    p.drawEllipse(QPointF(pic.left() + pic.width() * 0.72, pic.top() + pic.height() * 0.32),
                  pic.height() * 0.14, pic.height() * 0.14);
    QPainterPath hill;
    hill.moveTo(pic.bottomLeft());
    // The hill bends toward a point 35% across and 35% down, and the filled path closes along the
    // picture's bottom edge.
    hill.quadTo(QPointF(pic.left() + pic.width() * 0.35, pic.top() + pic.height() * 0.35),
                QPointF(pic.right(), pic.bottom()));
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawPath(hill);
    p.setBrush(QColor(0x9a, 0xa5, 0xb1));
    const qreal line_top = pic.bottom() + 10;
    for (int i = 0; i < 3; ++i) {
        // The three text lines are 100%, 80% and 45% of the inner width, each 6 high and 11 apart,
        // starting 10 below the picture.
        const qreal width = (r.width() - 16) * (i == 2 ? 0.45 : (i == 1 ? 0.8 : 1.0));
        p.drawRoundedRect(QRectF(r.left() + 8, line_top + i * 11, width, 6), 3, 3);
    }
    p.setBrush(kAmber);
    p.drawRoundedRect(QRectF(r.left() + 8, r.bottom() - 14, (r.width() - 16) * 0.4, 7), 3, 3);
}

// An open parcel: the data package.
void draw_parcel(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kDeep.darker(130), 2));
    // The lid band is the top 28% of the rectangle, and the box body fills the rest; the flaps
    // rise into that band.
    const qreal lid = r.height() * 0.28;
    const QRectF body(r.left(), r.top() + lid, r.width(), r.height() - lid);
    QLinearGradient front(body.topLeft(), body.bottomLeft());
    front.setColorAt(0, QColor(0xe0, 0x9a, 0x4e));
    front.setColorAt(1, QColor(0xc4, 0x7a, 0x32));
    p.setBrush(front);
    p.drawRect(body);
    p.setBrush(QColor(0xf0, 0xb7, 0x6e));
    // Each flap reaches 12% of the width beyond its side of the box at the top edge and meets the
    // other flap at the centre line.
    p.drawPolygon(QPolygonF({body.topLeft(), QPointF(r.left() - r.width() * 0.12, r.top()),
                             QPointF(r.center().x() - 4, r.top() + lid * 0.35),
                             QPointF(r.center().x(), body.top())}));
    p.drawPolygon(QPolygonF({body.topRight(), QPointF(r.right() + r.width() * 0.12, r.top()),
                             QPointF(r.center().x() + 4, r.top() + lid * 0.35),
                             QPointF(r.center().x(), body.top())}));
    // The package's label: a CSV sheet.
    const QRectF label(body.left() + body.width() * 0.2, body.top() + body.height() * 0.3,
                       body.width() * 0.6, body.height() * 0.42);
    p.setPen(Qt::NoPen);
    p.setBrush(kSand);
    p.drawRoundedRect(label, 4, 4);
    p.setPen(QPen(kSea, 1.5));
    // Two rules split the label into thirds, and one vertical rule at 38% of its width turns it
    // into a grid of cells.
    for (int i = 1; i < 3; ++i) {
        const qreal y = label.top() + label.height() * i / 3;
        p.drawLine(QPointF(label.left() + 4, y), QPointF(label.right() - 4, y));
    }
    const qreal x = label.left() + label.width() * 0.38;
    p.drawLine(QPointF(x, label.top() + 4), QPointF(x, label.bottom() - 4));
}

void draw_arrow(QPainter& p, QPointF from, QPointF to) {
    QPen pen(kAmber, 5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    QPainterPath path(from);
    // Both control points lie 40 above the ends and 30 inward, so the stroke arches upward between
    // them.
    path.cubicTo(QPointF(from.x() + 30, from.y() - 40), QPointF(to.x() - 30, to.y() - 40), to);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmber);
    p.drawPolygon(QPolygonF({to + QPointF(6, 6), to + QPointF(-12, 2), to + QPointF(2, -12)}));
}

}  // namespace

QPixmap splash_picture(QSize size, qreal device_pixel_ratio) {
    // The backing store is the size times the ratio, so 480 by 300 at 2.0 gives 960 by 600 pixels;
    // setting the ratio keeps all painting in logical units.
    QPixmap pixmap(size * device_pixel_ratio);
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const qreal w = area.width();
    const qreal h = area.height();

    QLinearGradient sky(area.topLeft(), area.bottomRight());
    sky.setColorAt(0, kDeep);
    sky.setColorAt(1, kSea);
    p.fillRect(area, sky);
    // Soft circles for depth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(QPointF(w * 0.85, h * 0.1), h * 0.55, h * 0.55);
    p.drawEllipse(QPointF(w * 0.1, h * 1.05), h * 0.45, h * 0.45);

    // The copy: a card from someone's shop, an arrow, the parcel with the copy going in.
    const qreal card_w = w * 0.2;
    const qreal card_h = h * 0.48;
    draw_card(p, QRectF(w * 0.08, h * 0.36, card_w, card_h), kSea.lighter(140));
    // The parcel is drawn before the smaller card, so that card overlaps it as if it were going
    // in.
    draw_parcel(p, QRectF(w * 0.64, h * 0.5, w * 0.26, h * 0.36));
    draw_card(p, QRectF(w * 0.7, h * 0.24, card_w * 0.7, card_h * 0.7), kAmber);
    draw_arrow(p, QPointF(w * 0.31, h * 0.5), QPointF(w * 0.62, h * 0.46));

    p.setPen(kSand);
    QFont title = p.font();
    // The font sizes follow the height: at a height of 300, the title is 48 pixels and the
    // subtitle 19, truncated from 19.5.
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
    // The version text is right-aligned 12 in from the edge, in the band that starts 88% of the
    // way down.
    p.drawText(QRectF(0, h * 0.88, w - 12, h * 0.1), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("V3.56"));
    return pixmap;
}

}  // namespace tovrel::gui
