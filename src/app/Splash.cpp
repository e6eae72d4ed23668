#include "app/Splash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "pictures.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

namespace noctiva::app {

using platform::TwipsToPixelsRounded;

Splash::Splash(QWidget* parent)
    : QWidget(parent,
              Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      version_(QStringLiteral("Версия: ") + QStringLiteral(NOCTIVA_VERSION)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixelsRounded(6765), TwipsToPixelsRounded(2775));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - rect().center());
    }
    // The picture (400 by 250) covers the window: scaled to its width, the
    // band of its middle shown. Drawn once, at the screen's density (the
    // sizes of the start are drawn at build time).
    const qreal ratio = devicePixelRatioF();
    const int width = static_cast<int>(std::lround(this->width() * ratio));
    picture_ = QPixmap::fromImage(pictures::render(
        u"splash", QSize(width, static_cast<int>(std::lround(width * 250.0 / 400.0)))));
    picture_.setDevicePixelRatio(ratio);
}

void Splash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF shown = picture_.deviceIndependentSize();
    painter.drawPixmap(QPointF(0, (height() - shown.height()) / 2), picture_);
    painter.setPen(QColor(230, 230, 200));
    painter.setFont(platform::UiFont(9));
    painter.drawText(QRect(0, height() - 34, width() - 16, 26), Qt::AlignRight | Qt::AlignVCenter,
                     version_);
}

}  // namespace noctiva::app
