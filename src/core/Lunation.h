#pragma once
// The lunation of an instant and what follows from it: the Moon's age, the
// lunar day, the phase angle, the illuminated part, waxing and waning, the
// previous and next new and full moons, and the phase of the calendar day.
// Every DateSerial argument here is Universal Time.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Phases.h"
#include "core/TimeBase.h"

namespace noctiva::core {

// The mean synodic month (new moon to new moon) in days, for the start
// estimate of the lunation search, the phase angle and the illumination. The
// phase series has its own, more precise value.
inline constexpr double kSynodicMonth = 29.530589;
// The new moon that begins lunation 0, 18 December 1922 12:20:09, as a
// Universal Time serial (PhaseInstant(0, 0) to the second).
inline constexpr double kLunationEpoch = 8388.51399305556;
// Added to an instant before it is compared with new-moon instants: half of
// 0.00001158 days (one second), so an instant less than half a second before a
// new moon already belongs to the new lunation.
inline constexpr double kSearchOffset = 0.00001158 / 2;

// Waxing or waning Moon, with the codes the program has always used (they
// are the "wax_wane" of the command line's JSON).
enum WaxWaneCode : int16_t {
    kWaxWaneNotAccepted = 0,  // an instant outside the accepted dates
    kWaxing = 2,              // from the new moon up to the full moon
    kWaning = 4,              // from the full moon up to the next new moon
};

// The phase class of a calendar day, with the codes the program has always
// used (the "f_03.htm" description page of a full-moon day, the
// "phase_class" of the JSON). A day without a new or full moon has the code
// of its instant's waxing or waning.
enum PhaseClassCode : int16_t {
    kNoPhaseClass = 0,  // not accepted, on a day without a new or full moon
    kNewMoonDay = 1,
    kWaxingDay = kWaxing,
    kFullMoonDay = 3,
    kWaningDay = kWaning,
};

// The lunation whose new moon is at or before the instant (plus the search
// offset) and whose successor's new moon is after it.
Lunation LunationOf(DateSerial ut);

// --- Values of an instant ------------------------------------------------
// Each operation of an instant searches its lunation; the "In" forms take the
// lunation already found (LunationOf of the same instant), for a caller that
// needs several values of one instant. Both give the same value.

// The Moon's age in days (a day being 24 hours) since the new moon that began
// its lunation. Slightly negative in the half second before a new moon (see
// kSearchOffset).
double MoonAge(DateSerial ut);
double AgeIn(Lunation lunation, DateSerial ut);
// The phase angle in degrees: the age as a share of a mean synodic month,
// 0 at the new moon, 180 about the full moon; it may pass 360 in the last
// hours of a long lunation.
float PhaseAngle(DateSerial ut);
float PhaseAngleOfAge(double ageDays);
// The illuminated part of the Moon's disc in percent (0 to 100), from the
// age as a share of a mean synodic month.
float Illumination(DateSerial ut);
float IlluminationOfAge(double ageDays);
// Whole days of age rounded up, at least 1.
double LunarDayFromAge(double age);

// Waxing from the new moon, waning from the full moon (or the last quarter).
WaxWaneCode WaxWane(DateSerial ut);
WaxWaneCode WaxWaneIn(Lunation lunation, DateSerial ut);

// --- Principal phases ------------------------------------------------------
// The instant of a phase of a lunation as a serial (0 outside the accepted range).
DateSerial EventOf(Lunation lunation, Quarter quarter);
// The first phase of the quarter strictly after ut, ut being in the lunation.
DateSerial NextEventIn(Lunation lunation, Quarter quarter, DateSerial ut);
// The last phase of the quarter strictly before ut, ut being in the lunation.
DateSerial PreviousEventIn(Lunation lunation, Quarter quarter, DateSerial ut);

DateSerial PreviousNewMoon(DateSerial ut);
DateSerial NextNewMoon(DateSerial ut);
// The only event that comes back in local time, as its name says.
DateSerial PreviousFullMoonLocal(DateSerial ut, const ZoneSource& zone = TheSystemZone());
DateSerial NextFullMoon(DateSerial ut);

// --- Phase of the calendar day ---------------------------------------------
// The phase class of the Universal Time calendar day of an instant and the
// event that gives it.
struct DayPhase {
    PhaseClassCode phaseClass = kNoPhaseClass;
    DateSerial event = 0;  // the new or full moon of the day (UT); 0 on other days
};
// Of ut, its waxing or waning, and the lunation of ut - 1 (the events of the
// day are the first ones after the same instant a day earlier).
DayPhase DayPhaseOf(DateSerial ut, WaxWaneCode waxWane, Lunation lunationOfDayBefore);
DayPhase DayPhaseOf(DateSerial ut);
// The name of a phase class: "Растущая", "Убывающая", "Полнолуние",
// "Новолуние"; "" for none.
std::string_view PhaseName(PhaseClassCode phaseClass);
// "Растущая", "Убывающая", or "Полнолуние"/"Новолуние", CR LF and the local
// instant of the event; "" for an instant that is not accepted.
std::string PhaseTextOf(const DayPhase& phase, const TimeConverter& conv);

// The phase class of the day: a new moon on the Universal Time calendar day
// of the instant, else a full moon on it, else waxing or waning.
PhaseClassCode PhaseClass(DateSerial ut);
// The phase text of the day (PhaseTextOf), the event in the zone's local time.
std::string PhaseText(DateSerial ut, const ZoneSource& zone = TheSystemZone());

// The same calendar day at 00:00.
DateSerial DateOnly(DateSerial d);

// The lunation search with its two bounding new moons kept between calls, for
// runs of instants that mostly share a lunation (a month, a search). It gives
// exactly the lunation and age of LunationOf and MoonAge.
class LunationCursor {
  public:
    Lunation Locate(DateSerial ut);
    double Age(DateSerial ut);

  private:
    bool valid_ = false;
    Lunation lunation_ = 0;
    JulianDay start_ = 0;  // new moon that begins lunation_
    JulianDay end_ = 0;    // new moon that begins lunation_ + 1
};

}  // namespace noctiva::core
