#pragma once
// The Moon in the sky of a place: its position from a fuller lunar theory
// than the longitude series of the zodiac (the main terms of ELP-2000/82 in
// longitude, latitude and distance, as J. Meeus truncates them), the
// sidereal time, and from these moonrise, moonset and the upper transit.
//
// Rise and set follow the almanac convention: the instant when the Moon's
// upper limb touches a sea-level horizon, with 34' of refraction, seen from
// the place itself (the Moon's parallax and semidiameter at that instant).
// The position series is made for Terrestrial Time; these functions take
// Universal Time and add ΔT themselves, so their events are real clock times.
// Every DateSerial here is Universal Time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Place.h"
#include "core/TimeBase.h"

namespace noctiva::core {

// The Moon's geocentric place on the mean ecliptic and equator of date,
// without nutation and aberration.
struct MoonPosition {
    double longitude = 0;       // degrees, 0 up to below 360
    double latitude = 0;        // degrees
    double distanceKm = 0;      // centre of the Earth to centre of the Moon
    double rightAscension = 0;  // degrees, 0 up to below 360
    double declination = 0;     // degrees
};

// At a Julian Day of Terrestrial Time.
MoonPosition MoonPositionAt(JulianDay jdTT);

// The Moon's geocentric distance from the distance terms of the same
// series, with its rate of change, at a Julian Day of Terrestrial Time.
struct MoonDistance {
    double km = 0;
    double kmPerDay = 0;
    double kmPerDayPerDay = 0;  // the rate's own rate
};
MoonDistance MoonDistanceAt(JulianDay jdTT);

// ΔT (Terrestrial Time minus Universal Time) in seconds for a Universal Time
// Julian Day: the observed values as polynomials up to 2005, a prediction
// after that.
double DeltaTSeconds(JulianDay jdUT);

// Greenwich mean sidereal time in degrees, 0 up to below 360.
double MeanSiderealDegrees(JulianDay jdUT);

// The Moon seen from the place: the altitude of its centre above the
// horizon plane, in degrees, after parallax and without refraction; and
// its semidiameter in degrees.
struct MoonAltitude {
    double altitude = 0;
    double semidiameter = 0;
};
MoonAltitude MoonAltitudeAt(const Place& place, DateSerial ut);

enum class SkyEventKind { Rise, Transit, Set };

struct SkyEvent {
    SkyEventKind kind = SkyEventKind::Rise;
    DateSerial ut = 0;
    double altitude = 0;  // transits: the centre's altitude in degrees; 0 otherwise
};

// Every moonrise, upper transit and moonset from `fromUt` (included) to
// `toUt` (excluded), in time order, to about a second. The Moon is followed
// at steps of 20 minutes, so a rise and a set less than 20 minutes apart
// (the Moon grazing the horizon near the poles) may both be missed.
std::vector<SkyEvent> MoonEventsAt(const Place& place, DateSerial fromUt, DateSerial toUt);
// The moonrises alone, the same instants as MoonEventsAt gives.
std::vector<DateSerial> MoonrisesAt(const Place& place, DateSerial fromUt, DateSerial toUt);

// The Moon on one local calendar day of a place: every rise, upper transit
// and set of the day. Near the poles a day may hold two rises or two sets
// (the Moon grazing the horizon), and on a long day of a clock change two
// transits; all of them are kept.
struct MoonDay {
    DateSerial fromUt = 0;         // local 00:00 of the day
    DateSerial toUt = 0;           // local 00:00 of the next day
    std::vector<SkyEvent> events;  // in time order
    // At local midnight, the start of the day: the Moon's upper limb above
    // the horizon (as rise and set define it).
    bool upAtStart = false;
    // The first of each kind on the day, if any.
    std::optional<SkyEvent> rise;
    std::optional<SkyEvent> transit;
    std::optional<SkyEvent> set;
    // Every event of one kind, in time order.
    std::vector<SkyEvent> EventsOf(SkyEventKind kind) const;
    // Without a rise or a set the whole day, whether the Moon stays up.
    bool alwaysUp() const { return !rise && !set && upAtStart; }
    bool alwaysDown() const { return !rise && !set && !upAtStart; }
};

// Every event of a local date at the place. What the window's report, the
// calendar cell's tooltip, the tray's summary and the command line show of a
// day all come from here.
MoonDay MoonDayAt(const Place& place, int year, int month, int day, const TimeConverter& conv);

// A day without a rise, a day without a set; and a day without either, the
// Moon above the horizon all day or below it all day.
inline constexpr const char* kNoMoonriseText = "Луна не восходит";
inline constexpr const char* kNoMoonsetText = "Луна не заходит";
inline constexpr const char* kAlwaysUpText = "Луна весь день над горизонтом";
inline constexpr const char* kAlwaysDownText = "Луна весь день под горизонтом";

// --- Texts ----------------------------------------------------------------
// What the window and the tool show of a day's rises, upper transits and
// sets: each a local time rounded to the minute ("06:12"; a transit with the
// centre's altitude, "12:40 (35.2°)"), several of a kind joined by ", "
// ("01:33, 23:33"). A day without a rise has "Луна не восходит", one
// without a set "Луна не заходит", one without a transit "—". A day with
// neither a rise nor a set says which it is instead, in `allDay` and in
// both `rise` and `set`: "Луна весь день над горизонтом" or
// "Луна весь день под горизонтом".
struct MoonDayTexts {
    std::string rise;
    std::string transit;
    std::string set;
    std::string allDay;  // "" on a day with a rise or a set
};
MoonDayTexts MoonDayTextsOf(const MoonDay& day, const TimeConverter& conv);
// "21:35": a local instant rounded to the minute.
std::string SkyTimeText(DateSerial local);
// The day's lines, at most three, joined by `separator`:
// "Восход Луны: 06:12" (or "Восход Луны: 01:33, 23:33"),
// "Кульминация: 12:40 (35.2°)", "Заход Луны: 18:40". A day without a rise
// has "Луна не восходит" for its first line, one without a set
// "Луна не заходит" for its last; a day with neither has one line for both,
// "Луна весь день над горизонтом" or "Луна весь день под горизонтом", then
// its transit; a day without a transit has no transit line.
std::string MoonDayLines(const MoonDay& day, const TimeConverter& conv,
                         std::string_view separator = "\n");

}  // namespace noctiva::core
