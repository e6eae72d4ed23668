#include "app/Navigation.h"

#include <QRegularExpression>

#include "app/CalendarPage.h"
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

void Navigation::Now() {
    emit balloonDismissed();
    calendar_.Invalidate();  // today may be another day than at the last build
    selection_.Reselect(now_());
}

void Navigation::Present() {
    selection_.Select(now_());
}

void Navigation::GotoDate(core::DateSerial wd) {
    selection_.Select(wd);
}

}  // namespace noctiva::app
