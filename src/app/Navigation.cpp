#include "app/Navigation.h"

#include <cmath>

#include "app/CalendarPage.h"
#include "app/Selection.h"
#include "core/Zodiac.h"

namespace noctiva::app {

namespace {

core::DateSerial WithYearMonth(core::DateSerial d, int year, int month) {
    const core::CivilTime c = core::CivilFromSerial(d);
    // The day comes down one at a time until it exists in the target month.
    int day = c.day;
    while (day > core::DaysInMonth(year, month)) {
        --day;
    }
    return core::SerialFromCivil(year, month, day, c.hour, c.minute, c.second);
}

}  // namespace

core::DateSerial WithMonth(core::DateSerial d, int month) {
    return WithYearMonth(d, core::CivilFromSerial(d).year, month);
}

core::DateSerial WithYear(core::DateSerial d, int year) {
    return WithYearMonth(d, year, core::CivilFromSerial(d).month);
}

Navigation::Navigation(Selection& selection, CalendarPage& calendar,
                       std::function<core::DateSerial()> now, QObject* parent)
    : QObject(parent), selection_(selection), calendar_(calendar), now_(std::move(now)) {}

void Navigation::StepDay(int step) {
    // The selection stays within 1900 to 2100: a step beyond does nothing.
    selection_.Select(selection_.value() + step);
}

void Navigation::StepYear(int step) {
    if (!core::InSupportedRange(selection_.value())) {
        return;
    }
    const int year = core::CivilFromSerial(selection_.value()).year + step;
    // Before 1900 and after 2100 the selection refuses.
    selection_.Select(WithYear(selection_.value(), year));
}

void Navigation::Now() {
    emit balloonDismissed();
    calendar_.Invalidate();  // today may be another day than at the last build
    selection_.Reselect(now_());
}

void Navigation::Present() {
    selection_.Select(now_());
}

void Navigation::ShowDate(core::DateSerial day) {
    emit balloonDismissed();
    calendar_.Invalidate();
    const core::DateSerial now = now_();
    selection_.Reselect(std::floor(day) + (now - std::floor(now)));
}

void Navigation::GotoDate(core::DateSerial wd) {
    selection_.Select(wd);
}

}  // namespace noctiva::app
