#include "pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QSvgRenderer>

namespace noctiva::pictures {

QString path(QStringView name) {
    QString result = QStringLiteral(":/pictures/");
    result.append(name);
    result.append(QStringLiteral(".svg"));
    return result;
}

QString drawnPath(QStringView name, QSize size) {
    return QStringLiteral(":/pictures/drawn/%1-%2x%3.rgba")
        .arg(name)
        .arg(size.width())
        .arg(size.height());
}

QImage render(QStringView name, QSize size) {
    // Drawn at build time at this size: its pixels read, not drawn again.
    if (const QResource drawn(drawnPath(name, size)); drawn.isValid()) {
        const QByteArray bytes = drawn.uncompressedData();
        const qsizetype rowBytes = static_cast<qsizetype>(size.width()) * 4;
        if (bytes.size() == rowBytes * size.height()) {
            // convertToFormat copies: the image does not keep the bytes.
            return QImage(reinterpret_cast<const uchar*>(bytes.constData()), size.width(),
                          size.height(), rowBytes, QImage::Format_RGBA8888_Premultiplied)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path(name));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QPixmap pixmap(QStringView name, QSize size) {
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const qreal ratio = gui ? qApp->devicePixelRatio() : 1.0;
    // Drawn once and shared: many widgets show the same picture (the
    // markers of the 42 day cells, the arrows).
    const QString key = QStringLiteral("noctiva:%1:%2x%3@%4")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio);
    QPixmap result;
    if (gui && QPixmapCache::find(key, &result)) {
        return result;
    }
    result = QPixmap::fromImage(render(name, size * ratio));
    result.setDevicePixelRatio(ratio);
    if (gui) {
        QPixmapCache::insert(key, result);
    }
    return result;
}

}  // namespace noctiva::pictures
