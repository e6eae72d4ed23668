/*
 * Computes the Moon's distance and apparent diameter, and finds its perigees and apogees.
 * ApsidesBetween samples the distance's rate every four days in Terrestrial Time, refines each
 * change of sign with Extremum, and converts the instant back to Universal Time. ApsisDayLines
 * formats those apsides in local time. NearnessAt classifies a phase as supermoon, micromoon or
 * ordinary, either by fixed kilometre limits or by where the distance lies between the nearest
 * perigee and apogee.
 */
#include "core/Apsides.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/MoonSky.h"

namespace noctiva::core {

namespace {

// The Moon's mean radius, km.
constexpr double kMoonRadiusKm = 1737.4;

JulianDay Terrestrial(JulianDay ut) {
    return ut + DeltaTSeconds(ut) / 86400;
}

JulianDay Universal(JulianDay tt) {
    // ΔT changes by well under a second a day: one step is enough.
    return tt - DeltaTSeconds(tt - DeltaTSeconds(tt) / 86400) / 86400;
}

// The instant the distance's rate crosses zero between a and b (Terrestrial
// Time), by Newton's steps kept inside the bracket.
double Extremum(double a, double fa, double b) {
    double t = (a + b) / 2;
    for (int i = 0; i < 20; ++i) {
        const MoonDistance d = MoonDistanceAt(t);
        // Keeps [a, b] around the change of sign: t replaces whichever end has the same rate sign
        // as t.
        if ((d.kmPerDay < 0) == (fa < 0)) {
            a = t;
        } else {
            b = t;
        }
        // A Newton step on the rate; a zero second derivative, or a step that leaves the bracket,
        // falls back to bisection.
        double next = d.kmPerDayPerDay != 0 ? t - d.kmPerDay / d.kmPerDayPerDay : (a + b) / 2;
        if (!(next > a && next < b)) {
            next = (a + b) / 2;
        }
        // Stops once a step moves less than 0.1 second, expressed in days.
        if (std::fabs(next - t) < 0.1 / 86400) {
            return next;
        }
        t = next;
    }
    return t;
}

}  // namespace

double MoonDistanceKm(DateSerial ut) {
    return MoonDistanceAt(Terrestrial(SerialToJulianDay(ut))).km;
}

double MoonApparentDiameter(double distanceKm) {
    // Twice the angle the radius subtends, in degrees; at 384400 km, 2·asin(1737.4/384400) gives
    // about 0.518°.
    return 2 * std::asin(kMoonRadiusKm / distanceKm) * 180 / std::numbers::pi;
}

std::string KilometresText(double km) {
    const std::string digits = std::to_string(std::lround(std::fabs(km)));
    std::string text = km < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // Puts a no-break space before each group of three digits counted from the right, so
        // 384400 becomes "384 400 км".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += "\u00a0";
        }
        text += digits[i];
    }
    return text + " км";
}

std::string MoonDistanceText(double km) {
    char diameter[32];
    std::snprintf(diameter, sizeof diameter, "%.3f°", MoonApparentDiameter(km));
    return KilometresText(km) + ", видимый диаметр " + diameter;
}

std::vector<Apsis> ApsidesBetween(DateSerial fromUt, DateSerial toUt) {
    std::vector<Apsis> found;
    // Apsides lie more than ten days apart, so a step of four days meets
    // every one as a change of sign of the distance's rate.
    constexpr double kStep = 4;
    // Widened by one step on each side so an apsis near either end still falls between two
    // samples; those outside [fromUt, toUt) are dropped below.
    const JulianDay from = Terrestrial(SerialToJulianDay(fromUt)) - kStep;
    const JulianDay to = Terrestrial(SerialToJulianDay(toUt)) + kStep;
    double a = from;
    double ra = MoonDistanceAt(a).kmPerDay;
    while (a < to) {
        const double b = a + kStep;
        const double rb = MoonDistanceAt(b).kmPerDay;
        if ((ra < 0) != (rb < 0)) {
            const double tt = Extremum(a, ra, b);
            const DateSerial ut = JulianDayToSerial(Universal(tt));
            if (ut >= fromUt && ut < toUt) {
                // A falling distance before the turn (ra < 0) makes the turn a minimum, that is, a
                // perigee.
                found.push_back({ra < 0, ut, MoonDistanceAt(tt).km});
            }
        }
        a = b;
        ra = rb;
    }
    return found;
}

std::vector<std::string> ApsisDayLines(DateSerial fromUt, DateSerial toUt,
                                       const TimeConverter& conv) {
    std::vector<std::string> lines;
    for (const Apsis& a : ApsidesBetween(fromUt, toUt)) {
        lines.push_back(std::string(a.perigee ? "Перигей: " : "Апогей: ") +
                        SkyTimeText(conv.UTToLocal(a.ut)) + ", " + KilometresText(a.distanceKm));
    }
    return lines;
}

MoonNearness NearnessAt(DateSerial phaseUt, SupermoonRule rule) {
    if (rule == SupermoonRule::Off) {
        return MoonNearness::Ordinary;
    }
    const double distance = MoonDistanceKm(phaseUt);
    if (rule == SupermoonRule::Under360000) {
        return distance < 360000   ? MoonNearness::Supermoon
               : distance > 405000 ? MoonNearness::Micromoon
                                   : MoonNearness::Ordinary;
    }
    // The apsis before the phase and the one after it: a perigee and an apogee.
    const std::vector<Apsis> before = ApsidesBetween(phaseUt - 16, phaseUt);
    const std::vector<Apsis> after = ApsidesBetween(phaseUt, phaseUt + 16);
    // Without an apsis within 16 days on each side, the phase counts as ordinary.
    if (before.empty() || after.empty()) {
        return MoonNearness::Ordinary;
    }
    // Of the last apsis before and the first after, p is the perigee and q the apogee.
    const Apsis& p = before.back().perigee ? before.back() : after.front();
    const Apsis& q = before.back().perigee ? after.front() : before.back();
    const double span = q.distanceKm - p.distanceKm;
    // Within the nearest tenth of the span from perigee; for a perigee of 360000 and an apogee of
    // 405000, the span is 45000, so a supermoon needs at most 364500 km and a micromoon at least
    // 400500 km.
    if (distance <= q.distanceKm - 0.9 * span) {
        return MoonNearness::Supermoon;
    }
    if (distance >= p.distanceKm + 0.9 * span) {
        return MoonNearness::Micromoon;
    }
    return MoonNearness::Ordinary;
}

}  // namespace noctiva::core
