/*
 * Checks the SVG artwork compiled into the program: the artwork folder holds exactly the listed
 * files, each parses as SVG, and each icon, strip picture and splash picture renders at the
 * requested size with more than one colour. has_more_than_one_colour compares every pixel with the
 * top-left one, so a blank or single-fill render fails. keep saves a PNG of each render only when
 * TOVREL_ARTWORK_DIR is set.
 */
#include <QDir>
#include <QSvgRenderer>
#include <QTest>

#include "gui/artwork/artwork.h"
#include "gui/artwork/splash_picture.h"

using namespace tovrel::gui;

namespace {

// clang-format off
const QStringList kArtwork = {
    "application.svg",
    "toolbar_1.svg", "toolbar_2.svg", "toolbar_3.svg", "toolbar_4.svg", "toolbar_5.svg",
    "toolbar_6.svg",
    "strip_1.svg", "strip_2.svg", "strip_3.svg", "strip_4.svg", "strip_5.svg",
    "splash.svg", "login.svg",
};
// clang-format on

bool has_more_than_one_colour(const QImage& image) {
    // Returns at the first pixel that differs; an image of one colour is scanned to the end and
    // yields false.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// Set TOVREL_ARTWORK_DIR to keep what the test rendered, for looking at the artwork.
void keep(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("TOVREL_ARTWORK_DIR");
    // With the variable unset or empty, nothing is written.
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace

// Every picture the program shows is artwork compiled in; each renders at the size asked for.
class ArtworkTest : public QObject {
    Q_OBJECT
private slots:
    void everyFileIsValidSvg() {
        // The folder is the one splash.svg resolves to; the other names are resolved through
        // artwork_path as well.
        const QDir art(QFileInfo(artwork_path(QStringLiteral("splash.svg"))).path());
        // The count catches an extra or missing file in the folder, beyond the named files checked
        // below.
        QCOMPARE(art.entryList(QDir::Files, QDir::Name).size(), kArtwork.size());
        for (const QString& name : kArtwork)
            QVERIFY2(QSvgRenderer(artwork_path(name)).isValid(), qPrintable(name));
    }

    void iconsRenderAtTheirSize_data() {
        QTest::addColumn<QIcon>("icon");
        QTest::addColumn<QString>("name");
        // One application row plus toolbars 1 to 6: seven rows in all.
        QTest::newRow("application") << application_icon() << "application";
        for (int n = 1; n <= 6; ++n)
            QTest::addRow("toolbar %d", n)
                << toolbar_icon(n) << QStringLiteral("toolbar_%1").arg(n);
    }
    void iconsRenderAtTheirSize() {
        QFETCH(QIcon, icon);
        QFETCH(QString, name);
        // Each icon must give an image of exactly the requested square size at 30, 64 and 256
        // pixels.
        for (int side : {30, 64, 256}) {
            const QImage image = icon.pixmap(QSize(side, side)).toImage();
            QCOMPARE(image.size(), QSize(side, side));
            QVERIFY(has_more_than_one_colour(image));
            keep(image, QStringLiteral("%1_%2").arg(name).arg(side));
        }
        // The disabled mode must also produce a pixmap.
        QVERIFY(!icon.pixmap(QSize(30, 30), QIcon::Disabled).isNull());
    }

    void stripPicturesFillTheStrip() {
        for (int n = 1; n <= 5; ++n) {
            // Two widths at the same 38-pixel height: the picture must fill whatever width the
            // strip is given.
            for (const QSize size : {QSize(900, 38), QSize(1400, 38)}) {
                const QImage image = mode_strip_picture(n, size).toImage();
                QCOMPARE(image.size(), size);
                QVERIFY(has_more_than_one_colour(image));
                keep(image, QStringLiteral("strip_%1_%2").arg(n).arg(size.width()));
            }
        }
    }

    void splashRendersAtThePixelRatio() {
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = splash_picture(QSize(460, 280), ratio);
            // At ratio 2 the pixmap is 920 by 560 device pixels.
            QCOMPARE(pixmap.size(), QSize(460, 280) * ratio);
            QVERIFY(has_more_than_one_colour(pixmap.toImage()));
            keep(pixmap.toImage(), QStringLiteral("splash_%1x").arg(ratio));
        }
    }

    void anotherNumberHasNoPicture() {
        // Number 7 has no toolbar artwork; its icon must render as a single colour rather than a
        // picture.
        QVERIFY(!has_more_than_one_colour(toolbar_icon(7).pixmap(QSize(30, 30)).toImage()));
    }
};

QTEST_MAIN(ArtworkTest)
#include "artwork_test.moc"
