/*
 * Builds a printable month page. It first copies the calendar grid's cells and indexes them by
 * date. Over the month's Universal Time span it then adds, to the cell of each local date, the
 * lunar days that begin there, the principal phases, and lines for eclipses, apsides and
 * void-of-course periods. Eclipse and apsis lines are fetched per day only for days already marked
 * as holding one. Small helpers turn times, places, rules and quarters into page text.
 */
#include "core/MonthPage.h"

#include <cstdio>

#include "core/Apsides.h"
#include "core/DateText.h"
#include "core/Eclipses.h"
#include "core/Lunation.h"
#include "core/Zodiac.h"

namespace noctiva::core {

namespace {

// "14:22" of a UT instant in local time, rounded to the minute.
std::string LocalTime(DateSerial ut, const TimeConverter& conv) {
    // Keeps what follows the first 11 characters of the formatted local date and minute, so only
    // the clock time is left.
    return FormatDateMinute(conv.UTToLocal(ut)).substr(11);
}

// The local date (year, month, day) of a UT instant, as day of `month` or 0
// when it falls outside the month.
int DayInMonth(DateSerial ut, int year, int month, const TimeConverter& conv) {
    // Both year and month must match, so an instant whose local date falls in a neighbouring month
    // gives 0.
    const CivilTime t = CivilFromSerial(conv.UTToLocal(ut));
    return t.year == year && t.month == month ? t.day : 0;
}

// A report line kept short for a cell: up to its first ", ".
std::string ShortLine(const std::string& line) {
    const auto comma = line.find(", ");
    return comma == std::string::npos ? line : line.substr(0, comma);
}

}  // namespace

std::string VoidDayLine(const VoidOfCourse& v, DateSerial dayFromUt, DateSerial dayToUt,
                        const TimeConverter& conv) {
    // The day is [dayFromUt, dayToUt): a begin exactly at local midnight counts as today, and an
    // end exactly at the next midnight does not.
    const bool startsToday = v.beginUt >= dayFromUt;
    const bool endsToday = v.endUt < dayToUt;
    if (startsToday && endsToday) {
        return "Без курса " + LocalTime(v.beginUt, conv) + "–" + LocalTime(v.endUt, conv);
    }
    if (startsToday) {
        return "Без курса с " + LocalTime(v.beginUt, conv);
    }
    if (endsToday) {
        return "Без курса до " + LocalTime(v.endUt, conv);
    }
    return "Без курса весь день";
}

std::string LunarDayRuleText(LunarDayRuleKind kind) {
    return kind == LunarDayRuleKind::Moonrise ? "лунные сутки от восхода Луны"
                                              : "лунные сутки от возраста Луны";
}

std::string PlaceCaption(const Place& place) {
    char coords[64];
    // For a place at 55.75583, 37.61730 this gives "55.7558° 37.6173°".
    std::snprintf(coords, sizeof coords, "%.4f° %.4f°", place.latitude, place.longitude);
    return place.name.empty() ? coords : place.name + ", " + coords;
}

std::string PhaseSymbol(Quarter quarter) {
    // Any value other than 0, 1 or 2 falls to the last quarter.
    switch (quarter) {
        case 0:
            return "●";
        case 1:
            return "◐";
        case 2:
            return "○";
        default:
            return "◑";
    }
}

std::string QuarterName(Quarter quarter) {
    switch (quarter) {
        case 0:
            return "Новолуние";
        case 1:
            return "Первая четверть";
        case 2:
            return "Полнолуние";
        default:
            return "Последняя четверть";
    }
}

MonthPage ComputeMonthPage(int year, int month, const ZoneSource& zone, const LunarDayRule& rule,
                           const PageExtras& extras) {
    const TimeConverter conv(zone);
    MonthPage page;
    page.year = year;
    page.month = month;
    page.title = MonthName(month) + " " + std::to_string(year);
    page.place = PlaceCaption(extras.place);
    page.rule = LunarDayRuleText(rule.kind);

    // The grid's own values, so that the page and the window agree.
    const MonthGrid grid = ComputeMonthGrid(year, month, zone, rule);
    const int days = DaysInMonth(year, month);
    // Maps a date from 1 to 31 to its cell. Index 0 stays unused and null.
    std::array<PageCell*, 32> byDay{};
    int lastCell = 0;
    for (size_t i = 0; i < grid.cells.size(); ++i) {
        const MonthCell& g = grid.cells[i];
        PageCell& c = page.cells[i];
        c.day = g.day;
        // The last two columns of each row of seven are weekend columns.
        c.weekend = i % 7 >= 5;
        if (g.day == 0) {
            continue;
        }
        c.moonDays = g.MoonDaysText();
        c.signs = g.Signs();
        byDay[static_cast<size_t>(g.day)] = &c;
        lastCell = static_cast<int>(i);
        if (extras.notes) {
            c.note = extras.notes(year, month, g.day);
        }
    }
    // The rows run up to the row of the last dated cell. For example, a last cell at index 34
    // gives 34 / 7 + 1 = 5 rows.
    page.rows = lastCell / 7 + 1;

    // The month in UT, from local midnight of the 1st to local midnight after its last day.
    const DateSerial fromUt = conv.LocalToUT(SerialFromCivil(year, month, 1));
    const DateSerial toUt = conv.LocalToUT(SerialFromCivil(year, month, days + 1));
    for (const MoonEvent& e : MoonEventsBetween(fromUt, toUt, {false, true, false}, rule)) {
        // An event whose local date falls outside the month gives d = 0 and is dropped.
        if (const int d = DayInMonth(e.ut, year, month, conv); d > 0) {
            byDay[static_cast<size_t>(d)]->starts.push_back({LocalTime(e.ut, conv), e.value});
        }
    }
    const Lunation first = LunationOf(fromUt);
    // Scans the lunation at the month's start and one on each side, which reaches every quarter
    // inside the span. A zero instant from EventOf is skipped.
    for (Lunation l = first - 1; l <= first + 1; ++l) {
        for (Quarter q = 0; q < 4; ++q) {
            const DateSerial ut = EventOf(l, q);
            if (ut == 0 || ut < fromUt || ut >= toUt) {
                continue;
            }
            if (const int d = DayInMonth(ut, year, month, conv); d > 0) {
                // If two quarters fell on one date, the later one in scan order would overwrite
                // the earlier.
                byDay[static_cast<size_t>(d)]->phase = q;
                byDay[static_cast<size_t>(d)]->phaseTime = LocalTime(ut, conv);
            }
        }
    }
    // The day's events, each series searched once for the whole month: only
    // the days that hold an eclipse or an apsis ask for their lines.
    std::array<bool, 32> eventDay{};
    for (const LunarEclipse& e : LunarEclipsesBetween(fromUt, toUt)) {
        // An eclipse or apsis outside the month marks index 0, which the day loop never reads.
        eventDay[static_cast<size_t>(DayInMonth(e.peak, year, month, conv))] = true;
    }
    for (const SolarEclipse& e : SolarEclipsesBetween(fromUt, toUt)) {
        eventDay[static_cast<size_t>(DayInMonth(e.peak, year, month, conv))] = true;
    }
    for (const Apsis& a : ApsidesBetween(fromUt, toUt)) {
        eventDay[static_cast<size_t>(DayInMonth(a.ut, year, month, conv))] = true;
    }
    std::vector<VoidOfCourse> voids;
    if (extras.planets != nullptr) {
        voids = VoidsOfCourse(*extras.planets, extras.convention, fromUt, toUt);
    }
    for (int d = 1; d <= days; ++d) {
        PageCell& c = *byDay[static_cast<size_t>(d)];
        // Each date gets its own UT window, so a change of clock offset during the month still
        // yields exact local-day bounds.
        const DateSerial dayFrom = conv.LocalToUT(SerialFromCivil(year, month, d));
        const DateSerial dayTo = conv.LocalToUT(SerialFromCivil(year, month, d + 1));
        if (eventDay[static_cast<size_t>(d)]) {
            for (const std::string& line : EclipseDayLines(extras.place, dayFrom, dayTo, conv)) {
                // Eclipse lines are cut at their first ", " to fit the cell. Apsis lines are kept
                // whole.
                c.events.push_back(ShortLine(line));
            }
            for (const std::string& line : ApsisDayLines(dayFrom, dayTo, conv)) {
                c.events.push_back(line);
            }
        }
        // Every void that ends after the day begins and begins before it ends.
        for (const VoidOfCourse& v : voids) {
            // This is an overlap test, so a void spanning several dates adds a line to each of
            // them.
            if (v.endUt > dayFrom && v.beginUt < dayTo) {
                c.events.push_back(VoidDayLine(v, dayFrom, dayTo, conv));
            }
        }
    }
    return page;
}

}  // namespace noctiva::core
