#pragma once
// A day cell as screen readers see it: a table cell named by the calendar
// (the date, its lunar day, its sign, its note), selected when it is the
// selected day, focused when the grid has the keyboard and the cell is the
// selected one. Its labels and markers are part of it, not children.

namespace noctiva::app {

// Makes every Day report itself so; Qt keeps the factory once, however often
// this is called.
void InstallDayAccessible();

}  // namespace noctiva::app
