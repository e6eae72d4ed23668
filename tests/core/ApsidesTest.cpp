// Perigees and apogees against an independent ephemeris (ReferenceApsis.h,
// made by tools/reference/make_apsis_reference.py), and the supermoon
// rules. The reference run prints the median and worst differences
// (docs/accuracy.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ReferenceApsis.h"
#include "TestUtil.h"
#include "core/Apsides.h"
#include "core/DateText.h"

namespace noctiva::core {
namespace {

using testing::At;
using testing::SecondsBetween;

TEST(ReferenceApsis, InstantWithinHalfAnHourDistanceWithin30Km) {
    std::vector<double> minutes;
    std::vector<double> km;
    for (const auto& r : reference::kApsides) {
        const DateSerial ref = JulianDayToSerial(r.jdUt);
        const auto found = ApsidesBetween(ref - 5, ref + 5);
        ASSERT_EQ(found.size(), 1u) << FormatDateTime(ref);
        const Apsis& a = found[0];
        EXPECT_EQ(a.perigee, r.perigee) << FormatDateTime(ref);
        const double dt = SecondsBetween(a.ut, ref) / 60;
        EXPECT_NEAR(dt, 0, 30) << FormatDateTime(ref);
        EXPECT_NEAR(a.distanceKm, r.distanceKm, 30) << FormatDateTime(ref);
        minutes.push_back(std::fabs(dt));
        km.push_back(std::fabs(a.distanceKm - r.distanceKm));
    }
    std::sort(minutes.begin(), minutes.end());
    std::sort(km.begin(), km.end());
    std::printf(
        "apsides n %zu: instant median %.1f min, worst %.1f min; distance median %.1f km, "
        "worst %.1f km\n",
        minutes.size(), minutes[minutes.size() / 2], minutes.back(), km[km.size() / 2], km.back());
}

TEST(Apsides, AlternateAndLieWithinTheRange) {
    const DateSerial from = At(2000, 1, 1);
    const DateSerial to = At(2100, 1, 1);
    const auto found = ApsidesBetween(from, to);
    // 1325 anomalistic months a century, each with a perigee and an apogee.
    EXPECT_NEAR(static_cast<double>(found.size()), 2651, 2);
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_GE(found[i].ut, from);
        EXPECT_LT(found[i].ut, to);
        EXPECT_GT(found[i].distanceKm, found[i].perigee ? 356000 : 404000);
        EXPECT_LT(found[i].distanceKm, found[i].perigee ? 371000 : 407000);
        if (i > 0) {
            EXPECT_NE(found[i].perigee, found[i - 1].perigee) << FormatDateTime(found[i].ut);
            EXPECT_GT(found[i].ut - found[i - 1].ut, 10);
        }
    }
}

TEST(Apsides, DistanceAndDiameterAndSupermoons) {
    // The full moon of 14 November 2016, 13:52 UT, two hours after a perigee
    // of 356,509 km: a supermoon by either rule.
    const DateSerial near = At(2016, 11, 14, 13, 52);
    EXPECT_NEAR(MoonDistanceKm(near), 356520, 100);
    EXPECT_NEAR(MoonApparentDiameter(356520), 0.5585, 0.001);
    EXPECT_EQ(NearnessAt(near, SupermoonRule::NinetyPercent), MoonNearness::Supermoon);
    EXPECT_EQ(NearnessAt(near, SupermoonRule::Under360000), MoonNearness::Supermoon);
    EXPECT_EQ(NearnessAt(near, SupermoonRule::Off), MoonNearness::Ordinary);
    // At an apogee the Moon is as far as the month takes it: a micromoon by
    // the tenth of the way, and beyond 405,000 km.
    const auto apsides = ApsidesBetween(At(2016, 10, 1), At(2016, 11, 1));
    const auto apogee =
        std::find_if(apsides.begin(), apsides.end(), [](const Apsis& a) { return !a.perigee; });
    ASSERT_NE(apogee, apsides.end());
    EXPECT_GT(apogee->distanceKm, 405000);
    EXPECT_EQ(NearnessAt(apogee->ut, SupermoonRule::NinetyPercent), MoonNearness::Micromoon);
    EXPECT_EQ(NearnessAt(apogee->ut, SupermoonRule::Under360000), MoonNearness::Micromoon);
    // A week from either apsis, the Moon is neither.
    EXPECT_EQ(NearnessAt(apogee->ut - 7, SupermoonRule::NinetyPercent), MoonNearness::Ordinary);
}

}  // namespace
}  // namespace noctiva::core

namespace noctiva::core {
namespace {

TEST(Apsides, DayLinesInLocalTime) {
    const FixedZone zone = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(zone);
    const DateSerial perigeeDay = conv.LocalToUT(SerialFromCivil(2026, 8, 10));
    EXPECT_EQ(ApsisDayLines(perigeeDay, perigeeDay + 1, conv),
              std::vector<std::string>{"Перигей: 14:17, 363\u00a0285 км"});
    EXPECT_TRUE(ApsisDayLines(perigeeDay + 1, perigeeDay + 2, conv).empty());
    EXPECT_EQ(KilometresText(356509.4), "356\u00a0509 км");
    EXPECT_EQ(KilometresText(999.6), "1\u00a0000 км");
}

}  // namespace
}  // namespace noctiva::core
