// The pictures drawn at build time are the pictures the SVGs draw, pixel for
// pixel; other sizes are drawn from the SVG; a pixmap is drawn once a size.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

#include "pictures.h"

namespace {

// Draws the named SVG at the given size into a transparent premultiplied image. Each test compares
// the picture under test against this image.
QImage FromSvg(const QString& name, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared to transparent before the SVG is drawn
    // on it.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(noctiva::pictures::path(name));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void drawnPicturesAreWhatTheSvgDraws() {
        // Captures the picture's name, width and height from file names such as
        // "moon-170x170.rgba".
        static const QRegularExpression kName(QStringLiteral("^(\\w+)-(\\d+)x(\\d+)\\.rgba$"));
        const QStringList drawn = QDir(QStringLiteral(":/pictures/drawn")).entryList();
        // Two known pictures must be present, so an empty resource folder cannot pass the loop
        // below.
        QVERIFY(drawn.contains(QStringLiteral("moon-170x170.rgba")));
        QVERIFY(drawn.contains(QStringLiteral("splash-451x282.rgba")));
        for (const QString& file : drawn) {
            const QRegularExpressionMatch m = kName.match(file);
            QVERIFY2(m.hasMatch(), qPrintable(file));
            const QSize size(m.captured(2).toInt(), m.captured(3).toInt());
            // drawnPath must map the name and size back to this very resource.
            QCOMPARE(noctiva::pictures::drawnPath(m.captured(1), size),
                     QStringLiteral(":/pictures/drawn/") + file);
            // The comparison is exact, pixel for pixel, against a fresh drawing of the SVG.
            QVERIFY2(noctiva::pictures::render(m.captured(1), size) == FromSvg(m.captured(1), size),
                     qPrintable(file));
        }
    }

    void otherSizesAreDrawnFromTheSvg() {
        const QSize odd(171, 171);
        // No picture was drawn at build time for 171x171, so render must fall back to the SVG.
        QVERIFY(!QFile::exists(noctiva::pictures::drawnPath(u"moon", odd)));
        QCOMPARE(noctiva::pictures::render(u"moon", odd), FromSvg(QStringLiteral("moon"), odd));
    }

    void aPixmapIsDrawnOnceASize() {
        const QPixmap a = noctiva::pictures::pixmap(u"marker_note", QSize(16, 16));
        // An equal cacheKey means the very same pixmap came back for the same size; a different
        // size must give another pixmap.
        QCOMPARE(noctiva::pictures::pixmap(u"marker_note", QSize(16, 16)).cacheKey(), a.cacheKey());
        QVERIFY(noctiva::pictures::pixmap(u"marker_note", QSize(20, 20)).cacheKey() !=
                a.cacheKey());
    }
};

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
