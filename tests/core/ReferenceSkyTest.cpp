// The program's new and full moons and Moon longitudes against an independent
// ephemeris (ReferenceSky.h, made by tools/reference/make_reference.py), 1900
// to 2100. Each is compared twice:
// - in Universal Time, the real sky: the program applies no ΔT, so its
//   instants are late by ΔT and its longitudes behind by the Moon's motion
//   in ΔT (about 0.55 arc seconds a second), on top of the series' own error;
// - in Terrestrial Time, the time the series is made for: the series' error.
// The run prints the median and the worst difference by era (docs/accuracy.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ReferenceSky.h"
#include "core/DateText.h"
#include "core/Lunation.h"
#include "core/Zodiac.h"

namespace noctiva::core {
namespace {

using reference::kMoonPlaces;
using reference::kPhaseEvents;

constexpr double kSecondsPerDay = 86400;

struct Era {
    const char* name;
    double firstJd, endJd;  // [first, end)
    // Allowed differences: event instants in seconds, longitudes in degrees.
    double eventUt, eventTt, longitudeUt, longitudeTt;
};

// Julian Days of 1 January 1900, 1950, 2000, 2050 and 2101, 00:00 UT.
// In Terrestrial Time the phase series is within 20 s of the reference in
// every era (checked for every lunation from 1900 to 2100, not only those of
// the table) and the longitude series within 0.11 degree. In Universal Time
// the instants are late by ΔT, which grows from -3 s (1900) to 64 s (2000)
// and, as predicted, about 225 s (2100); each era allows its ΔT and the
// series' error, up to 4 minutes in the last.
constexpr Era kEras[] = {
    {"1900-1949", 2415020.5, 2433282.5, 60, 25, 0.2, 0.15},
    {"1950-1999", 2433282.5, 2451544.5, 90, 25, 0.2, 0.15},
    {"2000-2049", 2451544.5, 2469807.5, 150, 25, 0.2, 0.15},
    {"2050-2100", 2469807.5, 2488434.5, 240, 25, 0.2, 0.15},
};

const Era& EraOf(double jd) {
    for (const Era& e : kEras) {
        if (jd >= e.firstJd && jd < e.endJd) {
            return e;
        }
    }
    ADD_FAILURE() << "no era for Julian Day " << jd;
    return kEras[0];
}

std::string UtText(double jd) {
    return FormatDateTime(JulianDayToSerial(jd)) + " UT";
}

// a - b in degrees, between -180 and 180.
double AngleDifference(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// Median and worst absolute value of the differences per era.
class Summary {
  public:
    void Add(double jd, double difference) { values_[Index(jd)].push_back(difference); }
    void Print(const char* what, const char* unit, const char* format) const {
        std::printf("%s (%s)\n", what, unit);
        for (size_t i = 0; i < std::size(kEras); ++i) {
            std::vector<double> v = values_[i];
            if (v.empty()) {
                continue;
            }
            std::vector<double> a;
            for (double x : v) {
                a.push_back(std::fabs(x));
            }
            std::sort(v.begin(), v.end());
            std::sort(a.begin(), a.end());
            const std::string line = std::string("  %s  n=%3zu  median %+") + format +
                                     "  worst (absolute) %" + format + "  range %+" + format +
                                     " to %+" + format + "\n";
            std::printf(line.c_str(), kEras[i].name, v.size(), v[v.size() / 2], a.back(), v.front(),
                        v.back());
        }
    }

  private:
    static size_t Index(double jd) { return static_cast<size_t>(&EraOf(jd) - kEras); }
    std::vector<double> values_[std::size(kEras)];
};

TEST(ReferenceSky, NewAndFullMoonsWithinTheMethodsAccuracy) {
    Summary ut;
    Summary tt;
    for (const reference::PhaseEvent& e : kPhaseEvents) {
        const Era& era = EraOf(e.jdUt);
        const std::string at = UtText(e.jdUt) + (e.quarter == 0 ? " new moon" : " full moon");
        // The event the program shows as the next one three days before.
        const DateSerial before = JulianDayToSerial(e.jdUt) - 3;
        const DateSerial shown = e.quarter == 0 ? NextNewMoon(before) : NextFullMoon(before);
        ASSERT_EQ(shown, EventOf(e.lunation, e.quarter)) << at << ": another lunation";
        const double program = PhaseInstant(e.lunation, e.quarter);
        const double inUt = (program - e.jdUt) * kSecondsPerDay;
        const double inTt = inUt - e.deltaT;
        ut.Add(e.jdUt, inUt);
        tt.Add(e.jdUt, inTt);
        EXPECT_LE(std::fabs(inUt), era.eventUt) << at << " (ΔT " << e.deltaT << " s)";
        EXPECT_LE(std::fabs(inTt), era.eventTt) << at;
    }
    ut.Print("New and full moons, program minus reference, Universal Time", "s", "6.1f");
    tt.Print("New and full moons, program minus reference, Terrestrial Time", "s", "6.1f");
}

TEST(ReferenceSky, MoonLongitudeWithinTheSeriesAccuracy) {
    Summary ut;
    Summary tt;
    for (const reference::MoonPlace& p : kMoonPlaces) {
        const Era& era = EraOf(p.jdUt);
        const double program = MoonLongitude(JulianDayToSerial(p.jdUt));
        const double inUt = AngleDifference(program, p.longitude);
        const double inTt = AngleDifference(program, p.longitudeAtTT);
        ut.Add(p.jdUt, inUt);
        tt.Add(p.jdUt, inTt);
        EXPECT_LE(std::fabs(inUt), era.longitudeUt) << UtText(p.jdUt);
        EXPECT_LE(std::fabs(inTt), era.longitudeTt) << UtText(p.jdUt);
    }
    ut.Print("Moon longitude, program minus reference, Universal Time", "degrees", "7.4f");
    tt.Print("Moon longitude, program minus reference, Terrestrial Time", "degrees", "7.4f");
}

}  // namespace
}  // namespace noctiva::core
