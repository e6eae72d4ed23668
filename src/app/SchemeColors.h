#pragma once
// Colours of the window's panels: the base colour and the shades derived from it.

#include "theme/SchemePainter.h"

namespace noctiva::app {

using SchemeColors = theme::SchemeColours;

}  // namespace noctiva::app
