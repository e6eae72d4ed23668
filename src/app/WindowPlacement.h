#pragma once
// Where the main window goes at start: at its saved position when its whole
// title bar would be on the screens, else centred on the primary screen.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace noctiva::app {

// The band at the top of the window frame that must lie on the screens: the
// title bar, by which the user moves the window.
inline constexpr int kTitleBarHeight = 24;

// The frame position that centres a frame of this size on a screen area.
QPoint CentredWindowPosition(QSize frame, const QRect& screen);

// The top-left corner of the window frame for the saved "Top" and "Left"
// (twips, 15 per pixel). A value below 1 stands for a missing one and is
// centred on the first screen (the primary one) along its axis. The result
// is that position only when the title bar, kTitleBarHeight pixels across
// the full frame width, then lies wholly on the screens' available areas
// (one screen, or several side by side); nullopt otherwise, and when there
// is no screen: the window is then centred, as for a missing position.
std::optional<QPoint> SavedWindowPosition(int topTwips, int leftTwips, QSize frame,
                                          const QList<QRect>& screens);

// Whether the platform tells where a window lies on the screen. A Wayland
// compositor places windows itself and reports no position: none is saved
// there, nor waited for.
bool WindowPositionsReported();

}  // namespace noctiva::app
