// Draws the pictures that the window needs at start-up into PNGs at the
// sizes it asks for, so that the program reads a small image instead of
// parsing and drawing the SVG:
//   noctiva_render_pictures SVG_FOLDER OUT_FOLDER NAME:WIDTHxHEIGHT...
// writes OUT_FOLDER/NAME-WIDTHxHEIGHT.rgba for each, drawn as pictures::render
// draws them, on a transparent background: the bare pixels, premultiplied
// RGBA of 8 bits a channel in this byte order, row after row. Bare pixels
// cost nothing to read; the resource compiler compresses them.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: noctiva_render_pictures SVG_FOLDER OUT_FOLDER NAME:WIDTHxHEIGHT...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir in(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    static const QRegularExpression kEntry(QStringLiteral("^([a-z0-9_]+):([0-9]+)x([0-9]+)$"));
    for (int i = 3; i < argc; ++i) {
        const QRegularExpressionMatch m = kEntry.match(QString::fromLocal8Bit(argv[i]));
        const int width = m.hasMatch() ? m.captured(2).toInt() : 0;
        const int height = m.hasMatch() ? m.captured(3).toInt() : 0;
        if (width < 1 || height < 1 || width > 4096 || height > 4096) {
            std::fprintf(stderr, "bad picture %s (NAME:WIDTHxHEIGHT)\n", argv[i]);
            return 2;
        }
        const QString name = m.captured(1);
        QSvgRenderer svg(in.filePath(name + QStringLiteral(".svg")));
        if (!svg.isValid()) {
            std::fprintf(stderr, "cannot read the picture %s\n", qPrintable(name));
            return 1;
        }
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            svg.render(&painter, QRectF(0, 0, width, height));
        }
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        const QString file = QStringLiteral("%1-%2x%3.rgba").arg(name).arg(width).arg(height);
        QFile f(out.filePath(file));
        const qint64 rowBytes = static_cast<qint64>(width) * 4;
        bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int y = 0; written && y < height; ++y) {
            written =
                f.write(reinterpret_cast<const char*>(rgba.constScanLine(y)), rowBytes) == rowBytes;
        }
        if (!written || !f.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
