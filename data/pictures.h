#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringView>

namespace noctiva::pictures {

// Resource path of a picture of the program: path(u"moon") is ":/pictures/moon.svg".
QString path(QStringView name);

// Resource path of the picture drawn at build time at a size in pixels
// (":/pictures/drawn/moon-170x170.png"); only the sizes that the start-up
// asks for are there (data/CMakeLists.txt).
QString drawnPath(QStringView name, QSize size);

// The picture drawn at a size in pixels, on a transparent background: read
// from the one drawn at build time where there is one of that size.
QImage render(QStringView name, QSize size);
// The same as a pixmap for the screen, sharp on high-density screens; drawn
// once for each size and screen density and shared.
QPixmap pixmap(QStringView name, QSize size);

}  // namespace noctiva::pictures
