#pragma once
// Eclipses of the Sun and the Moon from 1900 to 2100 and beyond: when and
// how deep each one is worldwide, and what a place sees of it.
//
// The Sun and the Moon come from the core's series (the Moon's theory of
// moonrise, the Sun of Sun.h), both at Terrestrial Time; every instant
// here is Universal Time, ΔT applied as moonrise applies it.
//
// Lunar eclipses: the Earth's shadow at the Moon's distance, its penumbral
// and umbral radii enlarged by a fiftieth for the atmosphere,
//     penumbra 1.02 (0.998340 Pm + Ss + Ps), umbra 1.02 (0.998340 Pm - Ss + Ps),
// Pm and Ps the Moon's and the Sun's equatorial horizontal parallax, Ss the
// Sun's semidiameter (959.63" at one astronomical unit); the Moon's
// semidiameter is 0.272488 of its parallax. Greatest eclipse is the instant
// the Moon's centre passes closest to the shadow's axis; a magnitude is the
// part of the Moon's diameter inside the shadow's edge.
//
// Solar eclipses: the Moon's shadow cones from a Sun of 959.63" and a Moon
// of 0.2725076 Earth radii (0.2722810 for the umbra and the antumbra);
// greatest eclipse is the instant the shadow's axis passes closest to the
// Earth's centre. The magnitude of a central eclipse is the ratio of the
// Moon's apparent diameter to the Sun's on the axis at that instant; of a
// partial one, the part of the Sun's diameter covered where the Earth comes
// closest to the axis. At a place the discs are seen from the place itself
// (parallax, no refraction).

#include <optional>
#include <string>
#include <vector>

#include "core/Place.h"
#include "core/TimeBase.h"

namespace noctiva::core {

enum class EclipseKind { Penumbral, Partial, Annular, Total, Hybrid };

// A stretch of time, Universal Time.
struct TimeSpan {
    DateSerial from = 0;
    DateSerial to = 0;
};

struct LunarEclipse {
    EclipseKind kind = EclipseKind::Penumbral;  // penumbral, partial or total
    DateSerial peak = 0;                        // greatest eclipse
    double umbralMagnitude = 0;                 // below 0 for a penumbral eclipse
    double penumbralMagnitude = 0;
    double gamma = 0;  // the Moon's least distance from the shadow's axis, Earth radii
    // The contacts: with the penumbra, the umbra, and totality; nothing for
    // those the eclipse does not have.
    DateSerial penumbralBegin = 0;
    std::optional<DateSerial> partialBegin;
    std::optional<DateSerial> totalBegin;
    std::optional<DateSerial> totalEnd;
    std::optional<DateSerial> partialEnd;
    DateSerial penumbralEnd = 0;
};

struct SolarEclipse {
    EclipseKind kind = EclipseKind::Partial;  // partial, annular, total or hybrid
    DateSerial peak = 0;                      // greatest eclipse
    double magnitude = 0;
    // The axis' least distance from the Earth's centre in Earth radii,
    // positive when it passes north of the centre.
    double gamma = 0;
    bool central = false;  // whether the shadow's axis meets the Earth
};

// Every eclipse whose greatest eclipse lies in [fromUt, toUt), in time order.
std::vector<LunarEclipse> LunarEclipsesBetween(DateSerial fromUt, DateSerial toUt);
std::vector<SolarEclipse> SolarEclipsesBetween(DateSerial fromUt, DateSerial toUt);

// The part of a lunar eclipse, from its penumbral beginning to its end, with
// the Moon's upper limb above the horizon (the convention of moonrise);
// nothing when the Moon is below the horizon the whole time. A Moon that
// sets and rises again within the eclipse (near the poles) gives the span
// from the first instant it is up to the last.
std::optional<TimeSpan> LunarEclipseVisibleAt(const LunarEclipse& eclipse, const Place& place);

// A moment of a solar eclipse at a place.
struct EclipseMoment {
    DateSerial ut = 0;
    double sunAltitude = 0;     // the centre's altitude, degrees, without refraction
    bool belowHorizon = false;  // the Sun's upper limb below the almanac's horizon (34')
};

struct LocalSolarEclipse {
    EclipseKind kind = EclipseKind::Partial;    // partial, annular or total at the place
    EclipseMoment begin;                        // first contact
    EclipseMoment peak;                         // the discs closest
    EclipseMoment end;                          // last contact
    std::optional<EclipseMoment> centralBegin;  // second and third contacts
    std::optional<EclipseMoment> centralEnd;
    double magnitude = 0;    // the part of the Sun's diameter covered at the peak
    double obscuration = 0;  // the part of the Sun's disc covered at the peak
    // The eclipse with the Sun up (its upper limb above the almanac's
    // horizon): the whole of it, a part (a sunrise or a sunset during the
    // eclipse), or nothing. Near the poles the span runs from the first
    // instant the Sun is up to the last.
    std::optional<TimeSpan> visible;
    bool seen() const { return visible.has_value(); }
};

// A solar eclipse at a place: nothing when the Moon's disc does not touch
// the Sun's there (the place is outside the penumbra the whole time), the
// circumstances otherwise, also when the Sun is below the horizon throughout.
std::optional<LocalSolarEclipse> SolarEclipseAt(const SolarEclipse& eclipse, const Place& place);

// The lines a day report shows of the eclipses whose greatest eclipse falls
// in [fromUt, toUt) (a local day), in local time at the place:
// "Полное лунное затмение: 22:14–02:20, наибольшая фаза 01:21 (1.61); видно с 23:05 до 02:20"
// "Полное солнечное затмение (на Земле наибольшая фаза 20:46): здесь частное,
//  20:04–21:41, наибольшая фаза 20:53 (0.84); видно до 20:13"
// or "...: здесь не видно". Times rounded to the minute.
std::vector<std::string> EclipseDayLines(const Place& place, DateSerial fromUt, DateSerial toUt,
                                         const TimeConverter& conv);

// "Полное лунное затмение", "Кольцеобразное солнечное затмение", ...
std::string LunarEclipseName(EclipseKind kind);
std::string SolarEclipseName(EclipseKind kind);
// "penumbral", "partial", "annular", "total", "hybrid"
const char* EclipseKindCode(EclipseKind kind);

}  // namespace noctiva::core
