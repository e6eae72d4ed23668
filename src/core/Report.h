#pragma once
// What the window and the command-line tool show, computed in one place: the
// values of a day report, the 42 cells of a month, the dates of a search.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/Lunation.h"
#include "core/Spans.h"
#include "core/TimeBase.h"
#include "core/VoidOfCourse.h"
#include "core/Zodiac.h"

namespace noctiva::core {

struct DayReport {
    DateSerial local = 0;        // the reported local instant
    DateSerial ut = 0;           // the same instant in Universal Time
    double age = 0;              // the Moon's age in days since its lunation's new moon
    int lunarDay = 0;            // 1 to 30
    float phaseAngle = 0;        // degrees, 0 at the new moon (PhaseAngle)
    float illumination = 0;      // illuminated part of the disc in percent, 0 to 100
    std::string visibilityText;  // "Видимость Луны: 99 %"
    WaxWaneCode waxWane = kWaxWaneNotAccepted;
    PhaseClassCode phaseClass = kNoPhaseClass;  // of the instant's Universal Time calendar day
    std::string phaseText;                      // lines joined by CR LF
    // Events in local time.
    DateSerial prevNewMoon = 0;
    DateSerial nextNewMoon = 0;
    DateSerial prevFullMoon = 0;
    DateSerial nextFullMoon = 0;
    // Degrees of the ecliptic of date, 0 up to below 360, in single precision
    // for the ecliptic display (sign and position text use the double).
    float longitude = 0;
    int sign = 0;              // 1 Aries to 12 Pisces
    std::string positionText;  // "13° 59' Стрельца"
    DayQualityCode quality = kNoQuality;
    std::string qualityText;
    RiseFallCode vn{};                 // rising or falling; 0 before a report
    std::string riseText;              // "Восходящая" or "Нисходящая"
    std::array<std::string, 5> pages;  // description pages: "md_05.htm", "z_12.htm", ...
    std::string trayTip;               // five lines joined by CR LF
    // The void-of-course Moon, when the report was asked for it: every void
    // that touches the instant's local date, in time order (a void across
    // midnight on both days); per void its line and its last aspect, joined
    // by "\n" ("Луна без курса: с 03:12 до 05:31\nпоследний аспект: трин
    // Юпитеру"), "" for a day without one; the tooltip that names the
    // convention (VoidTooltip); and the void that holds the instant.
    std::vector<VoidOfCourse> voids;
    std::string voidText;
    std::string voidTooltip;
    std::optional<VoidOfCourse> voidNow;
};

// Whether and how a report gives the void-of-course Moon: the planets'
// longitudes and the convention; without planets, no void.
struct VoidChoice {
    const PlanetSky* planets = nullptr;
    VoidConvention convention = VoidConvention::Modern;
};

// The void-of-course part of a day report: every void that touches the
// instant's local date, its text and tooltip (as DayReport keeps them), and
// the void that holds the instant. Empty when the choice has no planets.
struct DayVoids {
    std::vector<VoidOfCourse> voids;
    std::string text;
    std::string tooltip;
    std::optional<VoidOfCourse> now;
};
DayVoids ComputeDayVoids(DateSerial local, const TimeConverter& conv, const VoidChoice& voids);

// The whole day report of a local instant; its lunar day (with the
// description page and the tray tip) counted by the rule.
DayReport ComputeDayReport(DateSerial local, const ZoneSource& zone = TheSystemZone(),
                           const LunarDayRule& rule = {}, const VoidChoice& voids = {});

// The whole part of the visibility times 1.008, so that 99.206 % and more read 100.
int VisiblePercent(float illumination);
std::string VisibilityText(float illumination);
std::array<std::string, 5> DescriptionPages(int lunarDay, int sign, PhaseClassCode phaseClass,
                                            DayQualityCode quality, RiseFallCode vn);

struct MonthCell {
    int day = 0;       // 0 for a cell without a day
    int moonDayAtStart = 0;  // lunar day at 00:30 local
    int moonDayAtEnd = 0;    // lunar day at 23:30 local
    int signAtStart = 0;     // sign at 00:30 local
    int signAtEnd = 0;       // sign at 23:30 local
    // "12", or "12/13" when a new lunar day begins during the day; "" when empty.
    std::string MoonDaysText() const;
    // One sign, or two when the Moon enters a new sign during the day.
    std::vector<int> Signs() const;
};

struct MonthGrid {
    int firstDayCell = -1;
    std::array<MonthCell, 42> cells{};
};

// The day number of cell i of a month whose 1st falls on weekday w (Monday 1).
int CellDayNumber(int cell, int firstWeekday, int daysInMonth);
MonthCell ComputeMonthCell(int year, int month, int day, const TimeConverter& conv,
                           LunationCursor& cursor);
// The same with the lunar days counted by the cursor's rule.
MonthCell ComputeMonthCell(int year, int month, int day, const TimeConverter& conv,
                           LunarDayCursor& cursor);
MonthGrid ComputeMonthGrid(int year, int month, const ZoneSource& zone = TheSystemZone(),
                           const LunarDayRule& rule = {});

// --- Date search -------------------------------------------------------------
// What a date must have to be found, with the mode numbers of the command line.
enum class SearchMode {
    LunarDay = 0,         // the lunar day md1
    Sign = 1,             // the sign z1
    LunarDayAndSign = 2,  // the lunar day md1 in the sign z1
    PeriodAndSign = 3,    // a lunar day from md1 to md2 in the sign z1
};

struct LunarDayAndSign {
    int lunarDay = 0;
    int sign = 0;
};

// Lunar day and sign of a run of local instants, sharing the zone refresh and
// the lunation search between them. Gives the values of the day report.
class LunarProbe {
  public:
    // The system zone is read through a SystemZoneRun: each stretch between
    // two of its transitions is looked up once, not once per date.
    // The lunar days are counted by the rule.
    explicit LunarProbe(const ZoneSource& zone, const LunarDayRule& rule = {});
    LunarDayAndSign At(DateSerial local);
    const TimeConverter& converter() const { return conv_; }
    LunationCursor& cursor() { return days_.lunations(); }

  private:
    std::unique_ptr<SystemZoneRun> run_;  // for the system zone only
    TimeConverter conv_;
    LunarDayCursor days_;
};

// Whether a date's lunar day and sign match a search; md1 and md2 lunar days,
// z1 a sign. A mode outside the four matches nothing.
bool SearchMatches(SearchMode mode, const LunarDayAndSign& v, int md1, int z1, int md2);
// The last date the window can show: 31 December 2100 00:00.
DateSerial MaxSearchDate();
// Whole days from the selected instant to the last date, halves to even.
int SearchStepCount(DateSerial fromLocal);
// Every date found from the day after fromLocal, at its time of day, to the
// end, the lunar days counted by the rule.
std::vector<DateSerial> FindDates(DateSerial fromLocal, SearchMode mode, int md1, int z1, int md2,
                                  const ZoneSource& zone = TheSystemZone(),
                                  const LunarDayRule& rule = {});

// What a running search tells after each date it tested: the date's number
// (1 to count) and the date when it matched.
struct SearchStep {
    int index = 0;
    int count = 0;
    std::optional<DateSerial> found;
};
// The same search, telling `onStep` after every date; it ends before the
// next date once `stop` is requested, with the dates found so far. Safe to
// run on a worker thread: it touches nothing but its arguments. The lunar
// days are counted by the rule.
std::vector<DateSerial> FindDates(DateSerial fromLocal, SearchMode mode, int md1, int z1, int md2,
                                  const ZoneSource& zone,
                                  const std::function<void(const SearchStep&)>& onStep,
                                  std::stop_token stop = {}, const LunarDayRule& rule = {});

}  // namespace noctiva::core
