#pragma once
// The window's layout is drawn in pixels for a 9 point interface font. A
// larger system font enlarges it as a whole: positions, sizes and fonts
// grow by the same factor, so that every text keeps its room.

#include <QFont>

class QWidget;

namespace noctiva::platform {

// The point size the fixed layout was drawn for.
inline constexpr double kLayoutFontPoints = 9.0;

// The factor for a system font: its size over the layout's, never below 1
// (a smaller font keeps the layout as drawn) and at most 3.
double LayoutScale(const QFont& systemFont);

// Enlarges a finished widget tree by `scale`: the root's fixed size, and of
// every widget below it (other windows excepted) its geometry, its minimum,
// maximum and fixed sizes, its own font, its layout's margins and spacing,
// and the picture of a label that the picture fills. A label that showed its
// whole text still does. The root remembers the scale for LayoutScaleOf. A scale of 1
// changes nothing.
void ScaleWidgetTree(QWidget* root, double scale);

// The scale of the window that holds `w` (1 when it was never scaled), and
// a distance of the drawn layout at that scale: for the parts that move
// their widgets after the window was built.
double LayoutScaleOf(const QWidget* w);
int ScaledPixels(const QWidget* w, int pixels);

}  // namespace noctiva::platform
