#pragma once
// Colours of the window's panels: the base colour and the shades derived from it.

#include <QColor>

namespace noctiva::app {

struct SchemeColors {
    QColor base;
    QColor dark;   // borders
    QColor light;  // pages, panels, the active tab
    QColor pale;   // the sign legend, the inactive tab, empty calendar cells
};

}  // namespace noctiva::app
