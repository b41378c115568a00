#include "gui/artwork/artwork.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

// The artwork is compiled into the window's static library, whose resources are registered by
// hand (Q_INIT_RESOURCE cannot stand inside a namespace).
static void register_artwork() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(art);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace tovrel::gui {
namespace {

// The mode-strip pictures are drawn for a strip this wide and this high.
constexpr QSize kStripDesign(900, 38);

// Renders an SVG icon at whatever size a button, title bar or tray asks for, rather than
// scaling one fixed pixmap up or down.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap drawn = QPixmap::fromImage(render_artwork(m_name, size));
        // A disabled button greys its icon the way the style greys any other.
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        return drawn;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        // Some window systems ask for the listed sizes only; a scalable picture has them all.
        return {QSize(16, 16), QSize(24, 24),   QSize(32, 32),  QSize(48, 48),
                QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    }

    QIconEngine* clone() const override { return new SvgIconEngine(m_name); }
    QString key() const override { return QStringLiteral("tovrel-svg"); }

private:
    QString m_name;
};

QIcon svg_icon(const QString& name) {
    return QIcon(new SvgIconEngine(name));
}

}  // namespace

QString artwork_path(const QString& name) {
    register_artwork();
    return QStringLiteral(":/art/") + name;
}

QImage render_artwork(const QString& name, QSize pixels) {
    QSvgRenderer renderer(artwork_path(name));
    if (!renderer.isValid() || pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QIcon application_icon() {
    return svg_icon(QStringLiteral("application.svg"));
}

QIcon toolbar_icon(int number) {
    if (number < 1 || number > 6) {
        QPixmap blank(64, 64);
        blank.fill(Qt::transparent);
        return QIcon(blank);
    }
    return svg_icon(QStringLiteral("toolbar_%1.svg").arg(number));
}

QIcon login_icon() {
    return svg_icon(QStringLiteral("login.svg"));
}

QPixmap mode_strip_picture(int number, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    if (size.isEmpty())
        return pixmap;
    // The picture keeps its proportions at the strip's height and stands at the right end, where
    // the description does not reach; a wider strip continues the picture's left edge.
    const int width = qRound(qreal(kStripDesign.width()) * size.height() / kStripDesign.height());
    const QImage picture =
        render_artwork(QStringLiteral("strip_%1.svg").arg(number), QSize(width, size.height()));
    if (picture.isNull())
        return pixmap;
    QPainter p(&pixmap);
    const int left = size.width() - width;
    if (left > 0)
        p.drawImage(QRect(0, 0, left, size.height()), picture, QRect(0, 0, 1, size.height()));
    p.drawImage(left, 0, picture);
    return pixmap;
}

}  // namespace tovrel::gui
