#pragma once
// The commands that move the selected instant: the month, year and time
// pickers, previous and next day, "Сейчас", going to an event.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/TimeBase.h"

namespace noctiva::app {

// Cuts a date-time text after the two digits of its seconds.
QString DtCor(const QString& dtcr);
// Reads "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm" or "dd.MM.yyyy".
std::optional<core::DateSerial> ParseDateTimeText(const QString& text);

// Sets the month (or the year) of an instant, moving its day back to the last
// day of the target month when the month is shorter.
core::DateSerial WithMonth(core::DateSerial d, int month);
core::DateSerial WithYear(core::DateSerial d, int year);

class CalendarPage;
class DayReportController;
class Selection;

class Navigation : public QObject {
    Q_OBJECT
  public:
    Navigation(Selection& selection, CalendarPage& calendar, DayReportController& report,
               std::function<core::DateSerial()> now, QObject* parent = nullptr);

    // The change rules of the month, year and time pickers.
    void MonthPickerChanged();
    void YearPickerChanged();
    void TimePickerChanged();
    // step -1 previous day, +1 next day.
    void StepDay(int step);
    // "Сейчас": the current instant, the calendar rebuilt, a new report.
    void Now();
    void GotoDate(core::DateSerial wd);
    void GotoDateText(const QString& text);

  signals:
    // A command that closes the note balloon first ("Сейчас").
    void balloonDismissed();

  private:
    Selection& selection_;
    CalendarPage& calendar_;
    DayReportController& report_;
    std::function<core::DateSerial()> now_;
};

}  // namespace noctiva::app
