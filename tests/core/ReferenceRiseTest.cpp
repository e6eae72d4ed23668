// Moonrise, moonset and the upper transit against an independent ephemeris
// (ReferenceRise.h, made by tools/reference/make_rise_reference.py): places
// from 60 degrees south to 70 degrees north, days from 1900 to 2100. Every
// event of the reference must be found within a minute, and every event the
// program finds must be in the reference. The run prints the median and the
// worst difference (docs/accuracy.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ReferenceRise.h"
#include "core/DateText.h"
#include "core/MoonSky.h"

namespace noctiva::core {
namespace {

using reference::kRiseDays;

constexpr double kSecondsPerDay = 86400;
constexpr double kAllowedSeconds = 60;
// A transit's altitude: the centre seen from the place.
constexpr double kAllowedDegrees = 0.01;

const char* KindName(int kind) {
    return kind == 0 ? "rise" : kind == 1 ? "transit" : "set";
}

SkyEventKind KindOf(int kind) {
    return kind == 0 ? SkyEventKind::Rise : kind == 1 ? SkyEventKind::Transit : SkyEventKind::Set;
}

TEST(ReferenceRise, RisesTransitsAndSetsWithinAMinute) {
    std::vector<double> diffs[3];
    double worstAltitude = 0;
    // Events the day holds, a minute around its edges included: an event
    // within seconds of midnight may fall on either side.
    constexpr double kEdge = 2.0 / 1440;
    for (const reference::RiseDay& day : kRiseDays) {
        const Place place{day.place, day.latitude, day.longitude};
        const DateSerial from = JulianDayToSerial(day.dayJd);
        const std::vector<SkyEvent> program = MoonEventsAt(place, from - kEdge, from + 1 + kEdge);
        const std::string at = std::string(day.place) + " " + FormatDateTime(from);
        std::vector<bool> matched(program.size(), false);
        for (const reference::RiseEvent* e = day.events; e->kind >= 0; ++e) {
            const DateSerial ref = JulianDayToSerial(e->jdUt);
            double best = 1e9;
            size_t bestIndex = 0;
            for (size_t i = 0; i < program.size(); ++i) {
                const double d = (program[i].ut - ref) * kSecondsPerDay;
                if (program[i].kind == KindOf(e->kind) && std::fabs(d) < std::fabs(best)) {
                    best = d;
                    bestIndex = i;
                }
            }
            EXPECT_LE(std::fabs(best), kAllowedSeconds)
                << at << ": the " << KindName(e->kind) << " at " << FormatDateTime(ref) << " UT";
            if (std::fabs(best) <= kAllowedSeconds) {
                matched[bestIndex] = true;
                diffs[e->kind].push_back(best);
                if (e->kind == 1) {
                    const double da = program[bestIndex].altitude - e->altitude;
                    worstAltitude = std::max(worstAltitude, std::fabs(da));
                    EXPECT_LE(std::fabs(da), kAllowedDegrees) << at << ": transit altitude";
                }
            }
        }
        for (size_t i = 0; i < program.size(); ++i) {
            const bool inside = program[i].ut >= from + kEdge && program[i].ut < from + 1 - kEdge;
            EXPECT_TRUE(matched[i] || !inside)
                << at << ": a " << KindName(static_cast<int>(program[i].kind)) << " at "
                << FormatDateTime(program[i].ut) << " UT that the reference does not have";
        }
    }
    std::printf("Moon events, program minus reference (s), %zu days\n", std::size(kRiseDays));
    for (int k = 0; k < 3; ++k) {
        std::vector<double> v = diffs[k];
        std::vector<double> a;
        for (double x : v) {
            a.push_back(std::fabs(x));
        }
        if (v.empty()) {
            continue;
        }
        std::sort(v.begin(), v.end());
        std::sort(a.begin(), a.end());
        std::printf("  %-8s n=%3zu  median %+5.1f  median absolute %4.1f  worst %4.1f\n",
                    KindName(k), v.size(), v[v.size() / 2], a[a.size() / 2], a.back());
    }
    std::printf("  transit altitude: worst %.4f degrees\n", worstAltitude);
}

}  // namespace
}  // namespace noctiva::core
