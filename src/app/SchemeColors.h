#pragma once
// Colours of the window's panels: the base colour and the shades derived from it.

#include "shell/SchemePainter.h"

namespace noctiva::app {

using SchemeColors = shell::SchemeColours;

}  // namespace noctiva::app
