/*
 * Draws the program's pictures with QPainter at run time: a toolbar icon is a rounded gradient
 * badge in its switch's hue with a white sign on top, the application icon is the same badge in a
 * fixed orange with a white T, and a mode-strip picture is a pale horizontal gradient with
 * translucent circles. All switch colours come from switch_colour, so one number gives a toolbar
 * icon and a strip picture in matching hues.
 */
#include "gui/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace tovrel::gui {
namespace {

// Every coordinate in draw_badge, draw_sign and application_icon assumes this 64 by 64 canvas.
constexpr int kIconSide = 64;

// One colour per switch, shared by its toolbar icon and its mode-strip picture.
// clang-format off
constexpr int kSwitchHues[] = {205, 150, 25, 270, 45, 0};
// clang-format on

QColor switch_colour(int number, int saturation = 170, int value = 220) {
    // A number outside 1 to 6 falls back to the first hue, so mode_strip_picture(0, ...) is
    // coloured like switch 1.
    const int index = (number >= 1 && number <= 6) ? number - 1 : 0;
    return QColor::fromHsv(kSwitchHues[index], saturation, value);
}

void draw_badge(QPainter& p, QColor colour) {
    // The gradient runs top to bottom, lighter above and darker below.
    QLinearGradient fill(0, 0, 0, kIconSide);
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The 2 px inset keeps the rounded edge inside the pixmap.
    p.drawRoundedRect(QRectF(2, 2, kIconSide - 4, kIconSide - 4), 14, 14);
}

// A simple white sign for each switch: one box, a list, a shop front, a gear, a question mark,
// a power sign.
void draw_sign(QPainter& p, int number) {
    // Round caps make drawPoint below show as a 5 px dot, used for the list bullets and the
    // question mark's point.
    QPen pen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (number) {
        case 1:
            p.drawRect(QRectF(20, 20, 24, 24));
            break;
        case 2:
            for (int y : {20, 32, 44}) {
                p.drawPoint(QPointF(18, y));
                p.drawLine(QPointF(27, y), QPointF(46, y));
            }
            break;
        case 3: {
            QPainterPath roof;
            roof.moveTo(14, 28);
            roof.lineTo(32, 14);
            roof.lineTo(50, 28);
            p.drawPath(roof);
            p.drawRect(QRectF(19, 28, 26, 20));
            break;
        }
        case 4:
            p.drawEllipse(QPointF(32, 32), 9, 9);
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(32, 32);
                // Eight teeth at 45° steps, each a stroke from radius 13 to 18 around the 9 px
                // hub.
                p.rotate(45.0 * i);
                p.drawLine(QPointF(0, 13), QPointF(0, 18));
                p.restore();
            }
            break;
        case 5: {
            QPainterPath hook;
            hook.moveTo(23, 24);
            hook.cubicTo(23, 12, 41, 12, 41, 24);
            hook.cubicTo(41, 31, 32, 31, 32, 39);
            p.drawPath(hook);
            p.drawPoint(QPointF(32, 48));
            break;
        }
        case 6:
            // Qt counts arc angles in sixteenths of a degree: the arc starts at 120° and sweeps
            // 240° clockwise, leaving a gap at the top for the vertical stroke.
            p.drawArc(QRectF(17, 19, 30, 30), 120 * 16, -240 * 16);
            p.drawLine(QPointF(32, 14), QPointF(32, 32));
            break;
        default:
            break;
    }
}

}  // namespace

QIcon application_icon() {
    QPixmap pixmap(kIconSide, kIconSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw_badge(p, QColor(0xff, 0x55, 0x00));
    QPen pen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(18, 20), QPointF(46, 20));
    p.drawLine(QPointF(32, 20), QPointF(32, 48));
    p.end();
    return QIcon(pixmap);
}

QIcon toolbar_icon(int number) {
    QPixmap pixmap(kIconSide, kIconSide);
    pixmap.fill(Qt::transparent);
    // Out-of-range numbers still get a transparent 64 by 64 pixmap, so the icon has a size.
    if (number < 1 || number > 6)
        return QIcon(pixmap);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw_badge(p, switch_colour(number));
    draw_sign(p, number);
    p.end();
    return QIcon(pixmap);
}

QPixmap mode_strip_picture(int number, QSize size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient fill(0, 0, size.width(), 0);
    fill.setColorAt(0, switch_colour(number, 60, 250));
    fill.setColorAt(1, switch_colour(number, 25, 255));
    // The pixmap is not cleared first, as this fill covers every pixel.
    p.fillRect(pixmap.rect(), fill);
    // A band of soft circles on the right, in the switch's colour.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor dot = switch_colour(number, 120, 240);
    dot.setAlpha(70);
    p.setBrush(dot);
    for (int i = 0; i < 6; ++i) {
        // Radii grow from a quarter of the height by 8% steps: for a height of 38 they run from
        // 9.5 to about 24.7.
        const qreal r = size.height() * (0.25 + 0.08 * i);
        // Centres step 55 px leftwards from 40 px short of the right edge; at a width of 900 that
        // is x = 860, 805, down to 585.
        p.drawEllipse(QPointF(size.width() - 40 - 55 * i, size.height() / 2.0), r, r);
    }
    p.end();
    return pixmap;
}

}  // namespace tovrel::gui
