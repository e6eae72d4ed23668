#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestUtil.h"
#include "core/MoonSky.h"

namespace noctiva::core {
namespace {

using testing::At;

// The worked example of the truncated lunar theory: 12 April 1992, 00:00
// Terrestrial Time (J. Meeus, Astronomical Algorithms, example 47.a).
TEST(MoonPosition, TheWorkedExampleOfTheSeries) {
    const MoonPosition p = MoonPositionAt(2448724.5);
    EXPECT_NEAR(p.longitude, 133.162655, 1e-5);
    EXPECT_NEAR(p.latitude, -3.229126, 1e-5);
    EXPECT_NEAR(p.distanceKm, 368409.7, 0.1);
    // Mean equator of date (the example's apparent 134.688470 and 13.768368
    // include nutation, 0.0046 degree in longitude).
    EXPECT_NEAR(p.rightAscension, 134.6837, 0.002);
    EXPECT_NEAR(p.declination, 13.7702, 0.002);
}

TEST(MoonPosition, SiderealTimeAndDeltaT) {
    // 10 April 1987, 00:00 UT: 13h10m46.3668s (Meeus, example 12.a).
    EXPECT_NEAR(MeanSiderealDegrees(2446895.5), 197.693195, 1e-5);
    EXPECT_NEAR(DeltaTSeconds(2451545.0), 63.9, 0.2);  // 2000
    EXPECT_NEAR(DeltaTSeconds(2415020.5), -2.8, 0.2);  // 1900
    EXPECT_NEAR(DeltaTSeconds(2488069.5), 203, 2);     // 2100, a prediction
}

// At a rise or a set the upper limb is 34' below the horizon; rises and sets
// alternate, every transit lies between a rise and the next set where the
// Moon rises at all. A missed or doubled root breaks the alternation.
TEST(MoonEvents, AYearOfRisesAndSetsAlternateAtEveryLatitude) {
    for (const double lat : {-60.0, -33.9, 0.0, 40.7, 55.8, 64.1, 70.0}) {
        const Place place{"", lat, 37.6};
        const std::vector<SkyEvent> events = MoonEventsAt(place, At(2027, 1, 1), At(2028, 1, 1));
        int rises = 0;
        SkyEventKind last = SkyEventKind::Transit;
        for (const SkyEvent& e : events) {
            if (e.kind == SkyEventKind::Transit) {
                continue;
            }
            EXPECT_NE(e.kind, last) << "latitude " << lat << " at " << e.ut;
            last = e.kind;
            rises += e.kind == SkyEventKind::Rise ? 1 : 0;
            const MoonAltitude a = MoonAltitudeAt(place, e.ut);
            EXPECT_NEAR(a.altitude + a.semidiameter, -34.0 / 60, 1e-4) << lat;
        }
        // About one a lunar day of 24 h 50 min; fewer where the Moon stays
        // up or down for days.
        EXPECT_LE(rises, 354) << lat;
        EXPECT_GE(rises, std::fabs(lat) >= 70 ? 180 : std::fabs(lat) >= 64 ? 280 : 350) << lat;
    }
}

// Near the poles the Moon stays up or down for days: those days have no rise
// and no set and say which; the poles themselves do not break anything.
TEST(MoonEvents, DaysWhenTheMoonStaysUpOrDown) {
    const FixedZone utc = FixedZone::EastOfGreenwich(0);
    const TimeConverter conv(utc);
    const Place north{"", 80, 0};
    std::string days;
    for (int d = 1; d <= 40; ++d) {
        const MoonDay md = MoonDayAt(north, 2027, 1, d, conv);
        days += md.alwaysDown()     ? 'D'
                : md.alwaysUp()     ? 'U'
                : md.rise && md.set ? 'B'
                : md.rise           ? 'R'
                                    : 'S';
    }
    // Ten days down, nine up, ten down; a day with a rise alone and one with
    // a set alone where the Moon's stays begin and end.
    EXPECT_EQ(days, "DDDDDDDDDDBBBRUUUUUUUUUBBSBDDDDDDDDDDDBB");
    for (const double lat : {90.0, -90.0}) {
        int crossings = 0;
        for (const SkyEvent& e : MoonEventsAt(Place{"", lat, 0}, At(2027, 1, 1), At(2027, 3, 1))) {
            crossings += e.kind != SkyEventKind::Transit ? 1 : 0;
        }
        // At a pole the Moon rises and sets as its declination changes sign:
        // about twice a lunar month.
        EXPECT_GE(crossings, 3) << lat;
        EXPECT_LE(crossings, 6) << lat;
    }
}

// A day without a rise still has its set and transit, and says so.
TEST(MoonEvents, ALocalDayWithoutAMoonrise) {
    const FixedZone msk = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(msk);
    const Place moscow{"Москва", 55.7558, 37.6173};
    const MoonDay d = MoonDayAt(moscow, 2027, 1, 27, conv);
    EXPECT_FALSE(d.rise);
    ASSERT_TRUE(d.set);
    ASSERT_TRUE(d.transit);
    EXPECT_FALSE(d.alwaysUp() || d.alwaysDown());
    EXPECT_GT(d.transit->altitude, 0);
    const MoonDay next = MoonDayAt(moscow, 2027, 1, 28, conv);
    ASSERT_TRUE(next.rise);
    EXPECT_EQ(next.events.size(), 3u);
    EXPECT_STREQ(kNoMoonriseText, "Луна не восходит");
    EXPECT_STREQ(kNoMoonsetText, "Луна не заходит");
}

// Every rise, transit and set of a date is listed and shown, also a second
// rise near the poles; a day without a rise or a set says whether the Moon
// stays up or down.
TEST(MoonEvents, TheTextsOfEveryEventOfADay) {
    const FixedZone utc = FixedZone::EastOfGreenwich(0);
    const TimeConverter conv(utc);
    const Place svalbard{"", 78.22, 15.65};
    const MoonDay two = MoonDayAt(svalbard, 2027, 6, 24, conv);
    ASSERT_EQ(two.EventsOf(SkyEventKind::Rise).size(), 2u);
    EXPECT_EQ(two.rise->ut, two.EventsOf(SkyEventKind::Rise)[0].ut);  // the first stays first
    EXPECT_EQ(two.events.size(), 4u);
    struct Case {
        Place place;
        int month, day;
        const char* lines;
    };
    const Case cases[] = {
        {svalbard, 6, 24,
         "Восход Луны: 01:33, 23:33\nКульминация: 02:48 (0.0°)\nЗаход Луны: 04:37"},
        {svalbard, 6, 22, "Луна весь день под горизонтом\nКульминация: 01:22 (-9.2°)"},
        {Place{"", 80, 0}, 1, 15, "Луна весь день над горизонтом\nКульминация: 17:42 (22.7°)"},
        {svalbard, 6, 25, "Восход Луны: 22:23\nКульминация: 03:28 (5.4°)\nЗаход Луны: 08:07"},
    };
    for (const Case& c : cases) {
        const MoonDay d = MoonDayAt(c.place, 2027, c.month, c.day, conv);
        EXPECT_EQ(MoonDayLines(d, conv), c.lines) << c.month << "-" << c.day;
        const MoonDayTexts t = MoonDayTextsOf(d, conv);
        if (d.alwaysUp() || d.alwaysDown()) {
            EXPECT_EQ(t.allDay, d.alwaysUp() ? kAlwaysUpText : kAlwaysDownText);
            EXPECT_EQ(t.rise, t.allDay);
            EXPECT_EQ(t.set, t.allDay);
        } else {
            EXPECT_EQ(t.allDay, "");
        }
    }
    EXPECT_EQ(MoonDayTextsOf(two, conv).rise, "01:33, 23:33");
}

}  // namespace
}  // namespace noctiva::core
