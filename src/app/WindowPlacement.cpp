/*
 * Computes the window's start position from saved twips, rejecting one whose title bar would leave
 * the screens.
 */
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QRegion>

#include "platform/Twips.h"

namespace noctiva::app {

using platform::TwipsToPixels;

QPoint CentredWindowPosition(QSize frame, const QRect& screen) {
    return {screen.x() + screen.width() / 2 - frame.width() / 2,
            screen.y() + screen.height() / 2 - frame.height() / 2};
}

std::optional<QPoint> SavedWindowPosition(int topTwips, int leftTwips, QSize frame,
                                          const QList<QRect>& screens) {
    if (screens.isEmpty()) {
        return std::nullopt;
    }
    const QPoint centred = CentredWindowPosition(frame, screens.first());
    // Each axis falls back alone: Left 0 with Top 600 gives the centred x and the y for 600 twips.
    const QPoint at(leftTwips < 1 ? centred.x() : TwipsToPixels(leftTwips),
                    topTwips < 1 ? centred.y() : TwipsToPixels(topTwips));
    QRegion uncovered(QRect(at, QSize(frame.width(), kTitleBarHeight)));
    for (const QRect& screen : screens) {
        // Whatever part of the title-bar band no screen covers is left over; any remainder rejects
        // the position.
        uncovered -= QRegion(screen);
    }
    if (!uncovered.isEmpty()) {
        return std::nullopt;
    }
    return at;
}

bool WindowPositionsReported() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace noctiva::app
