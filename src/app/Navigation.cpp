#include "app/Navigation.h"

#include <QRegularExpression>

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
#include "app/Selection.h"
#include "core/Zodiac.h"

namespace noctiva::app {

QString DtCor(const QString& dtcr) {
    const int last = dtcr.lastIndexOf(QLatin1Char(':'));
    // Positions count from 1: a colon at position 4 or later.
    if (last >= 3) {
        return dtcr.left(last + 3);
    }
    return dtcr;
}

std::optional<core::DateSerial> ParseDateTimeText(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int year = m.captured(3).toInt();
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    if (month < 1 || month > 12 || day < 1 || day > core::DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    return core::SerialFromCivil(year, month, day, hour, minute, second);
}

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

bool InPickerRange(core::DateSerial d) {
    const QDateTime dt = DateTimeOfSerial(d);
    return dt >= FirstPickerDateTime() && dt <= LastPickerDateTime();
}

}  // namespace

core::DateSerial WithMonth(core::DateSerial d, int month) {
    return WithYearMonth(d, core::CivilFromSerial(d).year, month);
}

core::DateSerial WithYear(core::DateSerial d, int year) {
    return WithYearMonth(d, year, core::CivilFromSerial(d).month);
}

Navigation::Navigation(Selection& selection, CalendarPage& calendar, DayReportController& report,
                       std::function<core::DateSerial()> now, QObject* parent)
    : QObject(parent),
      selection_(selection),
      calendar_(calendar),
      report_(report),
      now_(std::move(now)) {
    QObject::connect(&selection_, &Selection::monthPicked, this, [this] { MonthPickerChanged(); });
    QObject::connect(&selection_, &Selection::yearPicked, this, [this] { YearPickerChanged(); });
    QObject::connect(&selection_, &Selection::timePicked, this, [this] { TimePickerChanged(); });
}

void Navigation::MonthPickerChanged() {
    const int month = core::CivilFromSerial(selection_.value(Selection::kMonth)).month;
    selection_.set(WithMonth(selection_.value(), month), Selection::kDay);
    calendar_.ShowCalen();
    report_.calculate();
}

void Navigation::YearPickerChanged() {
    const int year = core::CivilFromSerial(selection_.value(Selection::kYear)).year;
    selection_.set(WithYear(selection_.value(), year), Selection::kDay);
    calendar_.ShowCalen();
    report_.calculate();
}

void Navigation::TimePickerChanged() {
    const core::CivilTime c = core::CivilFromSerial(selection_.value());
    const core::CivilTime t = core::CivilFromSerial(selection_.value(Selection::kTime));
    // Hour and minute from the time picker; the seconds stay.
    selection_.set(core::SerialFromCivil(c.year, c.month, c.day, t.hour, t.minute, c.second),
                   Selection::kDay);
    report_.calculate();
}

void Navigation::StepDay(int step) {
    const core::DateSerial target = selection_.value() + step;
    if (!InPickerRange(target)) {
        return;  // the selection stays within 1900 to 2100
    }
    // A new month or year rebuilds the calendar through its picker's rule.
    selection_.set(target, Selection::kDay | Selection::kMonth | Selection::kYear);
    selection_.announce();
}

void Navigation::Now() {
    emit balloonDismissed();
    selection_.SetTime(now_());
    report_.invalidate();
    calendar_.ShowCalen();
    report_.calculate();
}

void Navigation::GotoDate(core::DateSerial wd) {
    if (!InPickerRange(wd)) {
        return;
    }
    // The gate stays open: the month, year and time pickers' rules run in full.
    selection_.set(wd, Selection::kDay);
    selection_.set(selection_.value(), Selection::kMonth | Selection::kYear | Selection::kTime);
    calendar_.ShowCalen();
    selection_.announce();
}

void Navigation::GotoDateText(const QString& text) {
    if (const auto d = ParseDateTimeText(text)) {
        GotoDate(*d);
    }
}

}  // namespace noctiva::app
