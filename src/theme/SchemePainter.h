#pragma once
// Painting the window in its colour scheme. Each part of the window that
// takes a scheme colour carries a role; ShowScheme finds them all under the
// window and paints each with the colour of its role.

#include <QColor>
#include <QPalette>

#include "theme/ColourSchemes.h"

class QWidget;

namespace noctiva::theme {

// The base colour and the three shades derived from it.
struct SchemeColours {
    QColor base;
    QColor dark;   // borders
    QColor light;  // pages, panels, the active tab
    QColor pale;   // the sign legend, the inactive tab, empty calendar cells
};

// The colours of a stored base colour; a system colour is read from `system`
// (the desktop's palette, not the window's own).
SchemeColours SchemeOf(ColourValue base, const QPalette& system);

enum class SchemeRole {
    Window,       // the window: base colour, the gradient over its top band
    HeaderStrip,  // a header strip: base colour, the gradient filling it
    Panel,        // light shade, dark border (panels, hover frames)
    PalePanel,    // pale shade, dark border
    Page,         // light shade (the pages, the calendar grid, weekday headers)
    PaleArea,     // pale shade (the sign legend)
};

// The height of the window's gradient band: 560 twips.
inline constexpr int kTopBandPixels = 37;

// Gives a widget its role (kept on the widget as a property).
void SetSchemeRole(QWidget* widget, SchemeRole role);
// The brush a widget of that role is painted with as it is now.
QBrush SchemeBrushOf(const QWidget* widget);

// Gives a widget that lies on a scheme background without being one (a
// column of commands over a panel) the text colours of that background.
void SetTextBackdrop(QWidget* widget, SchemeRole background);
// Gives a text a colour of its own (a red Sunday). Where that colour would
// not read on the background under the widget, it moves towards black or
// white just far enough to read.
void SetDesignedText(QWidget* widget, const QColor& designed);

// Paints `root` and every widget under it that has a role. Without
// `gradient` (the compatibility mode) the window and the strips are plain
// in the base colour; they are plain too where no text colour would read on
// the gradient's rows. The texts take the colours of the background they
// lie on (theme/TextColours.h), read from the desktop's palette `system`.
void ShowScheme(QWidget* root, const SchemeColours& colours, bool gradient, const QPalette& system);

}  // namespace noctiva::theme
