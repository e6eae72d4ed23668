// The planets' apparent longitudes and the void-of-course Moon against an
// independent ephemeris (ReferencePlanets.h, made by
// tools/reference/make_planet_reference.py). The runs print the median and
// the worst differences (docs/accuracy.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "ReferencePlanets.h"
#include "core/MoonSky.h"
#include "core/VoidOfCourse.h"
#include "ephemeris/LibnovaSky.h"

namespace noctiva::ephemeris {
namespace {

using core::Planet;

// Brings a difference of degrees into [-180, 180]: 359.98 gives round(0.99994) = 1 and so -0.02,
// which avoids a false 360-degree error across 0.
double Wrapped(double degrees) {
    return degrees - 360.0 * std::round(degrees / 360.0);
}

// Takes the vector by value so that sorting leaves the caller's order intact; for an even count it
// returns the upper of the two middle values, and 0 when empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The largest absolute difference, 0 when empty.
double Worst(const std::vector<double>& v) {
    double w = 0;
    for (double x : v) {
        w = std::max(w, std::abs(x));
    }
    return w;
}

TEST(ReferencePlanets, LongitudesWithinAnArcMinute) {
    const LibnovaSky sky;
    for (Planet p : core::kAllPlanets) {
        std::vector<double> inside;  // arc seconds, program minus reference
        std::vector<double> beyond;  // Pluto outside its theory's years
        for (const auto& row : reference::kPlanetRows) {
            // The rows give UT and delta T in seconds, while Longitude is called with TT, so delta
            // T is added as a fraction of a day.
            const double jdTT = row.jdUt + row.deltaT / 86400;
            // The difference is wrapped in degrees before being turned into arc seconds, so a pair
            // on either side of 0 counts as a small difference.
            const double d =
                Wrapped(sky.Longitude(p, jdTT) - row.longitude[static_cast<size_t>(p)]) * 3600;
            // An approximate calendar year counted from J2000 (JD 2451545.0), used only to sort
            // Pluto's rows.
            const double year = 2000 + (row.jdUt - 2451545.0) / 365.25;
            // Pluto's rows outside kFirstPlutoYear..kLastPlutoYear are reported apart but still
            // have to meet the bound below.
            const bool outside =
                p == Planet::Pluto && (year < kFirstPlutoYear || year >= kLastPlutoYear + 1);
            (outside ? beyond : inside).push_back(d);
            // 60 arc seconds is the arc minute in the test's name, checked for every planet and
            // every row.
            EXPECT_LT(std::abs(d), 60) << core::PlanetKey(p) << " at JD " << row.jdUt;
        }
        std::printf("%-8s n %3zu  median %+6.2f\"  worst %5.2f\"", core::PlanetKey(p).data(),
                    inside.size(), Median(inside), Worst(inside));
        if (!beyond.empty()) {
            std::printf("  (beyond 2099: n %zu, worst %.2f\")", beyond.size(), Worst(beyond));
        }
        std::printf("\n");
    }
}

// The voids of two whole years, begin and end each within a minute of those
// computed from the reference's Moon and planets, with the same last aspect.
void CompareVoids(core::VoidConvention convention, const reference::VoidRow* all, size_t n) {
    // The signs the years touch, less one whose void begins after them.
    std::vector<reference::VoidRow> rows;
    // Keeps the reference voids that overlap the window: those beginning before its end and ending
    // after its start.
    std::copy_if(all, all + n, std::back_inserter(rows), [](const reference::VoidRow& r) {
        return r.beginJdUt < reference::kVoidToJdUt && r.endJdUt > reference::kVoidFromJdUt;
    });
    const size_t count = rows.size();
    const LibnovaSky sky;
    const auto voids =
        core::VoidsOfCourse(sky, convention, core::JulianDayToSerial(reference::kVoidFromJdUt),
                            core::JulianDayToSerial(reference::kVoidToJdUt));
    // Voids are paired by index, so the counts have to match and both lists must come in time
    // order.
    ASSERT_EQ(voids.size(), count);
    std::vector<double> begins;
    std::vector<double> ends;
    for (size_t i = 0; i < count; ++i) {
        const auto& r = rows[i];
        const auto& v = voids[i];
        // Differences in seconds, program minus reference, for begin and end alike.
        const double begin = (core::SerialToJulianDay(v.beginUt) - r.beginJdUt) * 86400;
        const double end = (core::SerialToJulianDay(v.endUt) - r.endJdUt) * 86400;
        begins.push_back(begin);
        ends.push_back(end);
        EXPECT_EQ(v.sign, r.sign) << "void " << i;
        EXPECT_EQ(v.nextSign, r.nextSign) << "void " << i;
        EXPECT_LT(std::abs(begin), 60) << "void " << i << " begins " << begin << " s off";
        EXPECT_LT(std::abs(end), 60) << "void " << i << " ends " << end << " s off";
        // A negative planet in the reference row means no last aspect, and the program has to
        // agree before the aspect itself is compared.
        ASSERT_EQ(v.lastAspect.has_value(), r.planet >= 0) << "void " << i;
        if (v.lastAspect) {
            EXPECT_EQ(static_cast<int>(v.lastAspect->planet), r.planet) << "void " << i;
            EXPECT_EQ(static_cast<int>(v.lastAspect->aspect), r.aspect) << "void " << i;
        }
    }
    std::printf(
        "%s: %zu voids; begin median %+.1f s, worst %.1f s; end median %+.1f s, worst %.1f s\n",
        core::ConventionKey(convention).data(), count, Median(begins), Worst(begins), Median(ends),
        Worst(ends));
}

// Modern convention against its own reference table.
TEST(ReferencePlanets, ModernVoidsOfTwoYearsWithinAMinute) {
    CompareVoids(core::VoidConvention::Modern, reference::kModernVoids,
                 std::size(reference::kModernVoids));
}

// Classical convention against its own reference table.
TEST(ReferencePlanets, ClassicalVoidsOfTwoYearsWithinAMinute) {
    CompareVoids(core::VoidConvention::Classical, reference::kClassicalVoids,
                 std::size(reference::kClassicalVoids));
}

}  // namespace
}  // namespace noctiva::ephemeris
