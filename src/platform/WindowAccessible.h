#pragma once
// Top-level windows as screen readers see them. A plain widget window would
// be a "client" area, which at-spi shows as a filler: here it is a frame, or
// the role its window set (a tool tip for the note balloon).

#include <QAccessible>

class QWidget;

namespace noctiva::platform {

// Qt keeps the factory once, however often this is called.
void InstallWindowAccessible();
// The role a top-level `window` reports instead of a frame.
void SetWindowAccessibleRole(QWidget* window, QAccessible::Role role);

}  // namespace noctiva::platform
