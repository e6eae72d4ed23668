/*
 * Checks the void-of-course search against a sky of fixed planet longitudes, with an optional fast
 * back-and-forth Mars, by running VoidsOfCourse, VoidOfCourseAt, VoidsOfDay and ComputeDayReport
 * over it. CrossingsByScan is an independent two-minute scan that counts how often the
 * Moon-to-planet gap passes each aspect angle. ExpectVoidHolds uses that count to confirm that no
 * aspect of the convention's planets follows a void's start before the sign ends, and that the
 * last aspect is exact. The remaining tests check the convention's planet set, voids seen across
 * local midnight in a zone three hours east, and the line, tooltip and setting texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "TestUtil.h"
#include "core/MoonSky.h"
#include "core/Report.h"
#include "core/VoidOfCourse.h"
#include "core/Zodiac.h"

namespace noctiva::core {
namespace {

using testing::At;

// Planets standing still, and Mars swinging to and fro faster than the Moon
// when `swing` is set (a stand-in for a retrograde loop, made fast enough to
// give the same aspect several times in one sign).
class FakeSky final : public PlanetSky {
  public:
    // Indexed by static_cast<size_t>(Planet); value-initialised, so every planet starts at 0°
    // until a test fills it.
    std::array<double, kPlanetCount> longitudes{};
    // Only Mars is affected; every other planet stays at its fixed longitude either way.
    bool swing = false;

    // With swing set, Mars gains 20·sin(π·jdTT), a two-day cycle of ±20°; at jdTT = n + 0.5 it
    // sits 20° above or below its base. The fmod with +360 keeps results in [0, 360) for any l
    // above −360, so Mars at 200 ranges over 180 to 220.
    double Longitude(Planet planet, JulianDay jdTT) const override {
        double l = longitudes[static_cast<size_t>(planet)];
        if (swing && planet == Planet::Mars) {
            l += 20 * std::sin(2 * std::numbers::pi * jdTT / 2.0);
        }
        return std::fmod(l + 360.0, 360.0);
    }
    // The swinging Mars moves up to 20·π ≈ 63° a day, so it gets 0.05 days; the still planets get
    // 4.
    double StepDays(Planet planet) const override {
        return swing && planet == Planet::Mars ? 0.05 : 4;
    }
};

// Maps an angle to the nearest equivalent within [−180, 180] by removing the closest multiple of
// 360; 350 becomes −10, 725 becomes 5.
double Wrapped(double degrees) {
    return degrees - 360.0 * std::round(degrees / 360.0);
}

// Gap values, Moon minus planet, at which an aspect is exact; 240, 270 and 300 are the trine,
// square and sextile on the other side (−120, −90, −60).
constexpr std::array<double, 8> kAspectAngles = {0, 60, 90, 120, 180, 240, 270, 300};

// The gap from a planet to the Moon at a Universal Time serial.
double Gap(const PlanetSky& sky, Planet p, DateSerial ut) {
    // The Moon is read at the Universal Time Julian day, the planet at Terrestrial Time, that day
    // plus ΔT seconds over 86400. The gap is left unwrapped.
    const JulianDay jd = SerialToJulianDay(ut);
    return MoonApparentLongitude(jd) - sky.Longitude(p, jd + DeltaTSeconds(jd) / 86400);
}

// Aspects found by a plain scan at two-minute steps over [from, to): how
// many times the gap from each planet passes each aspect angle.
using Crossings = std::array<std::array<int, 8>, kPlanetCount>;
// The scan stops at the last sample below `to`, so a crossing inside the final partial step is not
// counted.
Crossings CrossingsByScan(const PlanetSky& sky, DateSerial from, DateSerial to) {
    Crossings n{};
    // Two minutes in days; the Moon moves about 0.02° per step and the swinging Mars under 0.1°,
    // so a single aspect cannot be passed and passed back within one step.
    constexpr double kStep = 2.0 / 1440;
    // Reads the Moon once per instant and takes its gap to every planet.
    auto gaps = [&](DateSerial t) {
        std::array<double, kPlanetCount> g{};
        const JulianDay jd = SerialToJulianDay(t);
        const double moon = MoonApparentLongitude(jd);
        for (Planet p : kAllPlanets) {
            g[static_cast<size_t>(p)] = moon - sky.Longitude(p, jd + DeltaTSeconds(jd) / 86400);
        }
        return g;
    };
    auto g0 = gaps(from);
    for (DateSerial t = from + kStep; t < to; t += kStep) {
        const auto g1 = gaps(t);
        for (size_t p = 0; p < g0.size(); ++p) {
            for (size_t a = 0; a < kAspectAngles.size(); ++a) {
                // A crossing is a change of sign of the wrapped distance to the angle. The |d1 −
                // d0| < 90 test drops the flip at ±180: going from 179 to −179 changes sign but is
                // a jump of 358, not a pass through the angle.
                const double d0 = Wrapped(g0[p] - kAspectAngles[a]);
                const double d1 = Wrapped(g1[p] - kAspectAngles[a]);
                n[p][a] += (d0 < 0) != (d1 < 0) && std::abs(d1 - d0) < 90;
            }
        }
        // The later sample becomes the start of the next step, so each instant's gaps are computed
        // once.
        g0 = g1;
    }
    return n;
}

// A void's last aspect is exact, and no planet of the set makes an aspect
// after it before the sign ends; a void without one has none in its sign.
void ExpectVoidHolds(const PlanetSky& sky, VoidConvention convention, const VoidOfCourse& v,
                     DateSerial signBegin) {
    // For a void with a last aspect the scan starts one minute after it, so that exact aspect
    // itself is not counted. A void covering a whole sign is scanned from the sign's ingress.
    const DateSerial from = v.lastAspect ? v.lastAspect->ut + 1.0 / 1440 : signBegin;
    const Crossings after = CrossingsByScan(sky, from, v.endUt);
    // Only the convention's planets must be silent; planets outside the set may still make aspects
    // in the void.
    for (Planet p : PlanetsOf(convention)) {
        for (size_t a = 0; a < kAspectAngles.size(); ++a) {
            EXPECT_EQ(after[static_cast<size_t>(p)][a], 0)
                << PlanetKey(p) << " " << kAspectAngles[a] << " after the void began, sign "
                << v.sign;
        }
    }
    if (v.lastAspect) {
        // Exact means the gap lies within 1e-4 degrees of one of the eight angles.
        const double g = Gap(sky, v.lastAspect->planet, v.lastAspect->ut);
        double best = 360;
        for (double angle : kAspectAngles) {
            best = std::min(best, std::abs(Wrapped(g - angle)));
        }
        EXPECT_LT(best, 1e-4) << "the last aspect is exact";
    }
}

// Each sign's expected last aspect follows from the 15° aspect points: 75 falls in sign 3, 105 in
// 4, 135 in 5, 195 in 7, 255 in 9, 285 in 10, 315 in 11.
TEST(VoidOfCourse, LastAspectToTheSignEndAndWholeSignsWithoutAspects) {
    // Every planet at 15°: its aspects fall at 15°, 75°, 105°, 135°, 195°,
    // 255°, 285° and 315°, none in Taurus, Virgo, Scorpio or Pisces.
    FakeSky sky;
    sky.longitudes.fill(15);
    struct Expected {
        int sign;
        double at;  // the Moon's longitude at the last aspect; -1 for none
        Aspect aspect;
    };
    // Indexed by sign − 1. A gap of 240 is listed as a trine, 285 as a square and 315 as a
    // sextile.
    const Expected expected[12] = {
        {1, 15, Aspect::Conjunction}, {2, -1, {}},
        {3, 75, Aspect::Sextile},     {4, 105, Aspect::Square},
        {5, 135, Aspect::Trine},      {6, -1, {}},
        {7, 195, Aspect::Opposition}, {8, -1, {}},
        {9, 255, Aspect::Trine},      {10, 285, Aspect::Square},
        {11, 315, Aspect::Sextile},   {12, -1, {}},
    };
    const auto voids = VoidsOfCourse(sky, VoidConvention::Modern, At(2024, 3, 1), At(2024, 4, 1));
    ASSERT_GE(voids.size(), 12u);
    // The first void is only used as the predecessor of the second, since each check needs the
    // void before it.
    for (size_t i = 1; i < voids.size(); ++i) {
        const VoidOfCourse& v = voids[i];
        const Expected& e = expected[v.sign - 1];
        // Sign 12 wraps to 1: 12 % 12 + 1 = 1.
        EXPECT_EQ(v.nextSign, v.sign % 12 + 1);
        EXPECT_EQ(voids[i - 1].nextSign, v.sign);
        if (e.at < 0) {
            EXPECT_FALSE(v.lastAspect) << "sign " << v.sign;
            // With no aspect in the sign, the void starts where the previous one ended, at the
            // ingress.
            EXPECT_DOUBLE_EQ(v.beginUt, voids[i - 1].endUt) << "a whole sign begins at its ingress";
        } else {
            ASSERT_TRUE(v.lastAspect) << "sign " << v.sign;
            EXPECT_EQ(v.lastAspect->aspect, e.aspect) << "sign " << v.sign;
            // The void starts at its last aspect, and the Moon stands at the expected aspect point
            // there.
            EXPECT_EQ(v.beginUt, v.lastAspect->ut);
            EXPECT_NEAR(MoonApparentLongitude(SerialToJulianDay(v.beginUt)), e.at, 1e-5);
        }
        // The Moon enters the next sign where the void ends.
        EXPECT_NEAR(Wrapped(MoonApparentLongitude(SerialToJulianDay(v.endUt)) - v.sign * 30.0), 0,
                    1e-5);
    }
}

TEST(VoidOfCourse, TheLastOfARepeatedAspectCounts) {
    FakeSky sky;
    sky.longitudes.fill(15);
    // Mars sits at 200 ± 20, away from the other planets' 15°, so its aspects land at other
    // points.
    sky.longitudes[static_cast<size_t>(Planet::Mars)] = 200;
    sky.swing = true;
    const DateSerial from = At(2024, 3, 1);
    const auto voids = VoidsOfCourse(sky, VoidConvention::Classical, from, At(2024, 3, 15));
    int repeated = 0;
    for (size_t i = 1; i < voids.size(); ++i) {
        const VoidOfCourse& v = voids[i];
        // The previous void's end is this sign's ingress.
        ExpectVoidHolds(sky, VoidConvention::Classical, v, voids[i - 1].endUt);
        if (v.lastAspect && v.lastAspect->planet == Planet::Mars) {
            // Mars made this aspect earlier in the sign too.
            const double g = std::fmod(Gap(sky, Planet::Mars, v.beginUt) + 720, 360);
            // The gap is first brought into [0, 360) by adding 720 before fmod, since Moon minus
            // planet can be negative. The matching angle's index is then looked up.
            const auto a = static_cast<size_t>(
                std::find_if(kAspectAngles.begin(), kAspectAngles.end(),
                             [&](double x) { return std::abs(Wrapped(g - x)) < 1e-3; }) -
                kAspectAngles.begin());
            ASSERT_LT(a, kAspectAngles.size());
            // More than one crossing of that angle between ingress and void end means Mars made
            // the same aspect earlier in the sign, and the void counts from the last one.
            const Crossings all = CrossingsByScan(sky, voids[i - 1].endUt, v.endUt);
            if (all[static_cast<size_t>(Planet::Mars)][a] > 1) {
                ++repeated;
            }
        }
    }
    EXPECT_GT(repeated, 0) << "the fixture repeats an aspect in a sign";
}

TEST(VoidOfCourse, TheConventionChangesOnlyVoidsWhoseLastAspectIsBeyondSaturn) {
    FakeSky sky;
    // The planets after the first six get 45, 52 and 83, so their aspects fall at points the first
    // six never reach.
    sky.longitudes = {15, 15, 15, 15, 15, 15, 45, 52, 83};
    const DateSerial from = At(2024, 3, 1);
    const DateSerial to = At(2024, 4, 1);
    const auto modern = VoidsOfCourse(sky, VoidConvention::Modern, from, to);
    const auto classical = VoidsOfCourse(sky, VoidConvention::Classical, from, to);
    ASSERT_EQ(modern.size(), classical.size());
    int changed = 0;
    for (size_t i = 0; i < modern.size(); ++i) {
        const VoidOfCourse& m = modern[i];
        const VoidOfCourse& c = classical[i];
        EXPECT_EQ(m.sign, c.sign);
        // The ingress does not depend on the convention, so both lists end each void at the same
        // instant.
        EXPECT_DOUBLE_EQ(m.endUt, c.endUt);
        if (c.lastAspect) {
            EXPECT_LE(static_cast<int>(c.lastAspect->planet), static_cast<int>(Planet::Saturn));
        }
        // When the modern last aspect is to a planet past Saturn, the classical convention ignores
        // it. The classical void then starts at an earlier aspect, or at the ingress.
        if (m.lastAspect && m.lastAspect->planet > Planet::Saturn) {
            EXPECT_LT(c.beginUt, m.beginUt);
            ++changed;
        } else {
            EXPECT_DOUBLE_EQ(m.beginUt, c.beginUt);
        }
        if (i > 0) {
            ExpectVoidHolds(sky, VoidConvention::Modern, m, modern[i - 1].endUt);
        }
    }
    // With these longitudes, more than three of the month's voids must differ.
    EXPECT_GT(changed, 3);
}

TEST(VoidOfCourse, InstantsInsideAndOutsideAVoid) {
    FakeSky sky;
    sky.longitudes.fill(15);
    const auto voids = VoidsOfCourse(sky, VoidConvention::Modern, At(2024, 3, 1), At(2024, 3, 10));
    ASSERT_GE(voids.size(), 2u);
    const VoidOfCourse& v = voids[1];
    // The midpoint of a void must resolve to the same void.
    const auto inside = VoidOfCourseAt(sky, VoidConvention::Modern, (v.beginUt + v.endUt) / 2);
    ASSERT_TRUE(inside);
    EXPECT_DOUBLE_EQ(inside->beginUt, v.beginUt);
    if (v.lastAspect) {
        // 1e-4 day is about 8.6 s before the aspect, when the Moon still has an aspect to come.
        EXPECT_FALSE(VoidOfCourseAt(sky, VoidConvention::Modern, v.beginUt - 1e-4));
    }
}

TEST(VoidOfCourse, Texts) {
    EXPECT_EQ(AspectText({Planet::Jupiter, Aspect::Trine, 0}), "трин Юпитеру");
    EXPECT_EQ(AspectText({Planet::Venus, Aspect::Conjunction, 0}), "соединение с Венерой");
    EXPECT_EQ(AspectText({Planet::Sun, Aspect::Opposition, 0}), "оппозиция Солнцу");
    // Keys are case-sensitive: "Modern" is not recognised.
    EXPECT_EQ(ConventionFromKey("classical"), VoidConvention::Classical);
    EXPECT_EQ(ConventionFromKey("Modern"), std::nullopt);
    EXPECT_EQ(PlanetsOf(VoidConvention::Classical).size(), 6u);
    EXPECT_EQ(PlanetKey(Planet::Pluto), "pluto");
    // The setting: off shows none, an unknown or missing value the default.
    EXPECT_EQ(VoidConventionOfSetting("off"), std::nullopt);
    EXPECT_EQ(VoidConventionOfSetting("classical"), VoidConvention::Classical);
    EXPECT_EQ(VoidConventionOfSetting(""), VoidConvention::Modern);
    // A wrongly cased value falls back to Modern, like an empty one.
    EXPECT_EQ(VoidConventionOfSetting("Classical"), VoidConvention::Modern);
    // VoidSettingOf and VoidConventionOfSetting must round-trip all three choices, including off.
    for (auto c : {std::optional<VoidConvention>{}, std::optional(VoidConvention::Modern),
                   std::optional(VoidConvention::Classical)}) {
        EXPECT_EQ(VoidConventionOfSetting(VoidSettingOf(c)), c);
    }
}

TEST(VoidOfCourse, AVoidAcrossMidnightShowsOnBothDaysWithItsDates) {
    FakeSky sky;
    // Aspects 3° before the end of eight signs: voids of about five hours.
    sky.longitudes.fill(27);
    // Moscow time, three hours east of Greenwich.
    const FixedZone zone = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(zone);
    const auto voids = VoidsOfCourse(sky, VoidConvention::Modern, At(2024, 3, 1), At(2024, 5, 1));
    const VoidOfCourse* across = nullptr;
    const VoidOfCourse* within = nullptr;
    for (const VoidOfCourse& v : voids) {
        // Both ends are read in local time, since days are local dates here.
        const CivilTime b = CivilFromSerial(conv.UTToLocal(v.beginUt));
        const CivilTime e = CivilFromSerial(conv.UTToLocal(v.endUt));
        // Day and month alone suffice, because the window stays within 2024.
        const bool sameDay = b.day == e.day && b.month == e.month;
        // Keeps only a void whose local end is at 01:00 or later on another date than its start.
        if (!sameDay && e.hour > 0 && !across && v.lastAspect) {
            across = &v;
        }
        if (sameDay && !within && v.lastAspect) {
            within = &v;
        }
    }
    ASSERT_TRUE(across && within);
    const CivilTime b = CivilFromSerial(conv.UTToLocal(across->beginUt));
    const CivilTime e = CivilFromSerial(conv.UTToLocal(across->endUt));
    // Each local date the void touches must list it, matched by its begin instant.
    for (const CivilTime& day : {b, e}) {
        const auto ofDay =
            VoidsOfDay(sky, VoidConvention::Modern, day.year, day.month, day.day, conv);
        EXPECT_TRUE(
            std::any_of(ofDay.begin(), ofDay.end(),
                        [&](const VoidOfCourse& v) { return v.beginUt == across->beginUt; }))
            << "the void shows on " << day.day << "." << day.month;
    }
    const std::string line = VoidLine(*across, conv);
    // A void spanning two dates shows "dd.mm " before each time, with the end after " до ".
    EXPECT_NE(line.find(ZeroPad(b.day, 2) + "." + ZeroPad(b.month, 2) + " "), std::string::npos)
        << line;
    EXPECT_NE(line.find(" до " + ZeroPad(e.day, 2) + "." + ZeroPad(e.month, 2) + " "),
              std::string::npos)
        << line;
    // One day: the times alone.
    const std::string short_ = VoidLine(*within, conv);
    // A same-day line has exactly the length of the pattern, so it carries no dates.
    EXPECT_EQ(short_.size(), std::string("Луна без курса: с 03:12 до 05:31").size()) << short_;
    EXPECT_EQ(short_.rfind("Луна без курса: с ", 0), 0u) << short_;
}

TEST(VoidOfCourse, DayTexts) {
    const FixedZone zone = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(zone);
    VoidOfCourse v;
    v.beginUt = At(2024, 3, 12, 0, 12, 10);  // 03:12:10 local
    v.endUt = At(2024, 3, 12, 2, 30, 40);    // 05:30:40 local: rounds to 05:31
    v.sign = 4;
    v.nextSign = 5;
    v.lastAspect = AspectEvent{Planet::Jupiter, Aspect::Trine, v.beginUt};
    EXPECT_EQ(VoidLine(v, conv), "Луна без курса: с 03:12 до 05:31");
    EXPECT_EQ(LastAspectLine(v), "последний аспект: трин Юпитеру");
    // The tooltip heads with the convention and its planet range, then one line per void, then the
    // sign the Moon enters next.
    EXPECT_EQ(VoidTooltip({v}, VoidConvention::Classical, conv),
              "Луна без курса: классическая (Солнце – Сатурн)\n"
              "с 03:12 до 05:31, последний аспект: трин Юпитеру;\n"
              "до входа Луны во Льва по полной теории Луны");
    // A begin at 23:40 local on the previous date forces dates into the line.
    v.beginUt = At(2024, 3, 11, 20, 40);
    v.lastAspect.reset();
    EXPECT_EQ(VoidLine(v, conv), "Луна без курса: с 11.03 23:40 до 12.03 05:31");
    EXPECT_EQ(LastAspectLine(v), "весь знак без аспектов");
    // An empty list gives only the header and "нет".
    EXPECT_EQ(VoidTooltip({}, VoidConvention::Modern, conv), "Луна без курса: нет");
}

TEST(VoidOfCourse, TheDayReportGivesTheVoidsOfItsDate) {
    FakeSky sky;
    sky.longitudes.fill(27);
    const FixedZone zone = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(zone);
    const auto voids =
        VoidsOfCourse(sky, VoidConvention::Classical, At(2024, 3, 5), At(2024, 3, 9));
    ASSERT_GE(voids.size(), 2u);
    const VoidOfCourse& v = voids[1];
    // ComputeDayReport takes local time, so the void's midpoint is converted from UT.
    const DateSerial inside = conv.UTToLocal((v.beginUt + v.endUt) / 2);
    // The last argument hands the report the sky and convention; without it, as below, no voids
    // are computed.
    const DayReport r = ComputeDayReport(inside, zone, {}, {&sky, VoidConvention::Classical});
    ASSERT_TRUE(r.voidNow);
    EXPECT_DOUBLE_EQ(r.voidNow->beginUt, v.beginUt);
    // The report's text holds the void line and its last-aspect line, separated by a newline.
    EXPECT_NE(r.voidText.find(VoidLine(v, conv) + "\n" + LastAspectLine(v)), std::string::npos)
        << r.voidText;
    EXPECT_EQ(r.voidTooltip.rfind("Луна без курса: классическая (Солнце – Сатурн)\n", 0), 0u);
    // Not asked for: nothing.
    const DayReport none = ComputeDayReport(inside, zone);
    EXPECT_TRUE(none.voids.empty());
    EXPECT_EQ(none.voidText, "");
    EXPECT_FALSE(none.voidNow);
}

}  // namespace
}  // namespace noctiva::core
