#pragma once
// The sky around the Moon that a calendar day shows beside its lunar values:
// how far the Moon is, the day's perigee or apogee, its eclipses as seen
// from a place, and whether its full or new moon is a supermoon. The day
// report, the month grid, the eclipse list and noctiva-moon all take them
// from here, so that they never disagree.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Apsides.h"
#include "core/Eclipses.h"
#include "core/Place.h"
#include "core/TimeBase.h"

namespace noctiva::core {

// The supermoon rule as the settings keep it: "off", "90%" or "360000";
// any other text, or none, is off.
SupermoonRule SupermoonRuleOfSetting(const std::string& text);
const char* SupermoonSettingText(SupermoonRule rule);

// "Суперлуние: полнолуние 14:17" or "Микролуние: новолуние 03:02", for a
// phase instant (UT) of a full (quarter 2) or new (quarter 0) moon.
std::string NearnessLine(MoonNearness nearness, int quarter, DateSerial phaseUt,
                         const TimeConverter& conv);

struct DaySky {
    double distanceKm = 0;     // at the reported instant
    std::string distanceText;  // "369 512 км, видимый диаметр 0.539°"
    // The day's perigee or apogee, its eclipses, its supermoon or micromoon,
    // one line each, in that order.
    std::vector<std::string> apsisLines;
    std::vector<std::string> eclipseLines;
    std::vector<std::string> nearnessLines;
    // Whether a full or new moon of the day is a supermoon by the rule:
    // nothing when the rule is off.
    std::optional<bool> supermoon;
    // Every line after the distance.
    std::vector<std::string> EventLines() const;
};

// The sky of the local date of `local` at the place, the distance at `local`
// itself.
DaySky ComputeDaySky(const Place& place, DateSerial local, const TimeConverter& conv,
                     SupermoonRule rule);

// What the month grid marks on a day.
enum class EclipseMark { None, Seen, NotSeen };
enum class ApsisMark { None, Perigee, Apogee };
struct DayMark {
    EclipseMark eclipse = EclipseMark::None;  // seen when any eclipse of the day is
    ApsisMark apsis = ApsisMark::None;
    MoonNearness nearness = MoonNearness::Ordinary;
    bool Any() const {
        return eclipse != EclipseMark::None || apsis != ApsisMark::None ||
               nearness != MoonNearness::Ordinary;
    }
};

// The marks of days 1 to the month's last (index day - 1; the rest stay
// empty), by local dates at the place.
std::array<DayMark, 31> MonthDayMarks(int year, int month, const Place& place,
                                      const TimeConverter& conv, SupermoonRule rule);

// One eclipse of the list of coming eclipses.
struct EclipseEntry {
    bool solar = false;
    EclipseKind kind = EclipseKind::Partial;  // worldwide
    DateSerial peakUt = 0;                    // greatest eclipse worldwide
    DateSerial localDate = 0;                 // local midnight of its date
    DateSerial localPeak = 0;                 // greatest eclipse in local time, to the minute
    bool seen = false;                        // some of it is seen at the place
    std::string name;                         // "Полное лунное затмение"
    std::string dateText;                     // "14.03.2025"
    // "наибольшая фаза 09:58; здесь не видно", "09:57–13:14, видно с 10:30 до 13:14", ...
    std::string timesText;
};

// Every eclipse whose greatest eclipse falls in [fromUt, toUt), in time
// order, with its times in local time and what the place sees of it.
std::vector<EclipseEntry> EclipseList(const Place& place, DateSerial fromUt, DateSerial toUt,
                                      const TimeConverter& conv);

// An eclipse as a calendar event at a place: the part of it seen there
// (nothing when none is), its name, and every contact in local time, one
// per line ("Начало частной фазы: 28.08.2026 05:33", ...).
struct EclipseEvent {
    DateSerial peakUt = 0;
    std::optional<TimeSpan> seen;
    std::string summary;
    std::string description;
};
std::vector<EclipseEvent> EclipseEvents(const Place& place, DateSerial fromUt, DateSerial toUt,
                                        const TimeConverter& conv);

}  // namespace noctiva::core
