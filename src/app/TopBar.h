#pragma once
// The bar at the top of the main window, left to right: the previous-day
// arrow, the day, month, year and time pickers of the selected instant, the
// next-day arrow, "Сейчас" with the clock in its tooltip, "Настройки" and
// "О программе". Its widgets stand on the window itself; its commands
// trigger the window's actions.

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>

#include "core/TimeBase.h"

class QWidget;

namespace noctiva::platform {
class CommandWidget;
}

namespace noctiva::app {

class DatePicker;
class MonthPicker;
class Selection;
class SelectionPickers;
class WindowCommands;

class TopBar : public QObject {
    Q_OBJECT
  public:
    // `now`: the current local date-time, for the clock tooltip of "Сейчас".
    TopBar(QWidget* window, Selection& selection, const WindowCommands& commands,
           std::function<core::DateSerial()> now);

    // Where the options menu pops up: under "Настройки", in global coordinates.
    QPoint optionsMenuPlace() const;

  signals:
    // The pointer is over one of the bar's commands (the hover frame goes
    // behind it).
    void commandHovered(QWidget* command);

  protected:
    // The right and left arrow keys move between the day, month and year
    // pickers.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The clock's second, while its tooltip shows.
    void TickClock();

    std::function<core::DateSerial()> now_;
    DatePicker* dayPicker = nullptr;                   // DTPicker1
    MonthPicker* monthPicker = nullptr;                // DTPicker2
    DatePicker* yearPicker = nullptr;                  // DTPicker3
    platform::CommandWidget* nowButton = nullptr;      // Label17; its tooltip is the clock
    platform::CommandWidget* optionsButton = nullptr;  // Label20
    QTimer clock_;  // Timer1: the clock tooltip, every second while it shows
};

}  // namespace noctiva::app
