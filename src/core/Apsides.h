#pragma once
// How near the Moon is: its distance and apparent size at an instant, its
// perigees and apogees, and whether a full or a new moon is a "supermoon".
// Every DateSerial here is Universal Time.

#include <optional>
#include <string>
#include <vector>

#include "core/TimeBase.h"

namespace noctiva::core {

// The Moon's distance from the Earth's centre to its own, in km.
double MoonDistanceKm(DateSerial ut);
// The Moon's apparent diameter seen from the Earth's centre, in degrees.
double MoonApparentDiameter(double distanceKm);

struct Apsis {
    bool perigee = true;  // the nearest point of a month's orbit; false for the farthest
    DateSerial ut = 0;
    double distanceKm = 0;
};

// "369 512 км": whole kilometres, the thousands set apart by a no-break
// space.
std::string KilometresText(double km);
// "369 512 км, видимый диаметр 0.539°"
std::string MoonDistanceText(double km);

// Every perigee and apogee in [fromUt, toUt), in time order.
std::vector<Apsis> ApsidesBetween(DateSerial fromUt, DateSerial toUt);

// The lines a day report shows of the apsides in [fromUt, toUt) (a local
// day): "Перигей: 14:17, 363 285 км", "Апогей: 11:22, 404 644 км".
std::vector<std::string> ApsisDayLines(DateSerial fromUt, DateSerial toUt,
                                       const TimeConverter& conv);

// What makes a full or a new moon a "supermoon" (and a "microluna" on the
// far side); the word has no one meaning, so the user picks one.
enum class SupermoonRule {
    Off,
    // Within the last tenth of the way from the month's apogee to its
    // perigee, by the two apsides around the phase (or the first tenth, a
    // micromoon).
    NinetyPercent,
    // Closer than 360,000 km (a micromoon farther than 405,000 km).
    Under360000,
};

enum class MoonNearness { Ordinary, Supermoon, Micromoon };

// The nearness of the Moon at a phase instant by a rule; Ordinary when the
// rule is Off.
MoonNearness NearnessAt(DateSerial phaseUt, SupermoonRule rule);

}  // namespace noctiva::core
