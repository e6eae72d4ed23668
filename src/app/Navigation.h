#pragma once
// The commands that move the selected instant: previous and next day,
// "Сейчас", going to an event or a found date. Each sets the selection once.

#include <QObject>
#include <functional>

#include "core/TimeBase.h"

namespace noctiva::app {

// Sets the month (or the year) of an instant, moving its day back to the last
// day of the target month when the month is shorter.
core::DateSerial WithMonth(core::DateSerial d, int month);
core::DateSerial WithYear(core::DateSerial d, int year);

class CalendarPage;
class Selection;

class Navigation : public QObject {
    Q_OBJECT
  public:
    Navigation(Selection& selection, CalendarPage& calendar, std::function<core::DateSerial()> now,
               QObject* parent = nullptr);

    // step -1 previous day, +1 next day; the time of day stays.
    void StepDay(int step);
    // step -1 previous year, +1 next year: the same day and time, or the
    // month's last day when the day is not in it (29 February).
    void StepYear(int step);
    // "Сейчас": the current instant, the calendar rebuilt, a new report,
    // even when the current instant is the one selected.
    void Now();
    // The current instant, when it is not the one selected (the pointer
    // over the tray icon).
    void Present();
    void GotoDate(core::DateSerial wd);
    // A date at the present time of day, with everything refreshed as
    // "Сейчас" does (a notification's "Открыть").
    void ShowDate(core::DateSerial day);

  signals:
    // A command that closes the note balloon first ("Сейчас").
    void balloonDismissed();

  private:
    Selection& selection_;
    CalendarPage& calendar_;
    std::function<core::DateSerial()> now_;
};

}  // namespace noctiva::app
