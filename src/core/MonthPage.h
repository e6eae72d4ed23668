#pragma once
// What a printed month page holds, computed once for the printer, the PDF
// file and their tests: the 42 cells of the month with their dates, lunar
// days and signs (the values of the calendar grid), the lunar days that begin
// on each date with their local start times, the principal phase of the
// date, the day's other events as one short line each, and the note.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Place.h"
#include "core/Report.h"
#include "core/Spans.h"
#include "core/TimeBase.h"
#include "core/VoidOfCourse.h"

namespace noctiva::core {

class PlanetSky;

// A lunar day that begins on a date: "14:22" and 13.
struct LunarDayStart {
    std::string time;
    int lunarDay = 0;
};

struct PageCell {
    int day = 0;             // 0 for a cell without a day
    std::string moonDays;    // "12" or "12/13", as the calendar grid shows
    std::vector<int> signs;  // one sign, or two when the Moon enters one
    std::vector<LunarDayStart> starts;
    std::optional<Quarter> phase;     // a new, first-quarter, full or last-quarter day
    std::string phaseTime;            // "06:22", local, when phase is set
    std::vector<std::string> events;  // eclipses, apsides, void of course
    std::string note;
    bool weekend = false;
};

struct MonthPage {
    int year = 0;
    int month = 0;
    std::string title;  // "Декабрь 2026"
    std::string place;  // "Москва, 55.7558° 37.6173°"
    std::string
        rule;  // A void of course as one short line of a day's cell: "Без курса 12:11–21:40",
    // "Без курса с 22:10", "Без курса до 05:31", "Без курса весь день".
    std::string VoidDayLine(const VoidOfCourse& v, DateSerial dayFromUt, DateSerial dayToUt,
                            const TimeConverter& conv);
    // "лунные сутки от возраста Луны"
    std::array<PageCell, 42> cells{};
    int rows = 6;  // rows that hold a day: 4 to 6
};

// The note of a local date, "" when there is none.
using NoteLookup = std::function<std::string(int year, int month, int day)>;

// What a page shows beyond the grid's values: the place of the footer and of
// the eclipses, the planets for the void-of-course Moon (none: no void
// lines) and the notes (none: no notes).
struct PageExtras {
    Place place;
    const PlanetSky* planets = nullptr;
    VoidConvention convention = VoidConvention::Modern;
    NoteLookup notes;
};

// A void of course as one short line of a day's cell: "Без курса 12:11–21:40",
// "Без курса с 22:10", "Без курса до 05:31", "Без курса весь день".
std::string VoidDayLine(const VoidOfCourse& v, DateSerial dayFromUt, DateSerial dayToUt,
                        const TimeConverter& conv);
// "лунные сутки от возраста Луны", "лунные сутки от восхода Луны".
std::string LunarDayRuleText(LunarDayRuleKind kind);
// "Москва, 55.7558° 37.6173°"; the coordinates alone for a place without a name.
std::string PlaceCaption(const Place& place);
// The phase symbols of a printed page: "●" new, "◐" first quarter, "○" full,
// "◑" last quarter.
std::string PhaseSymbol(Quarter quarter);
// "Новолуние", "Первая четверть", "Полнолуние", "Последняя четверть".
std::string QuarterName(Quarter quarter);

MonthPage ComputeMonthPage(int year, int month, const ZoneSource& zone, const LunarDayRule& rule,
                           const PageExtras& extras);

}  // namespace noctiva::core
