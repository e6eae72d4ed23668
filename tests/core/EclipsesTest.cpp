// Eclipses against the published catalogs and an independent ephemeris
// (ReferenceEclipse.h, made by tools/reference/make_eclipse_reference.py);
// the local cases that are easy to get wrong: a sunrise during a solar
// eclipse in the north, a lunar eclipse that begins before moonrise, one
// that is not seen at all. The reference runs print the median and worst
// differences (docs/accuracy.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ReferenceEclipse.h"
#include "TestUtil.h"
#include "core/DateText.h"
#include "core/Eclipses.h"
#include "core/MoonSky.h"
#include "core/Sun.h"

namespace noctiva::core {
namespace {

using testing::At;
using testing::SecondsBetween;

// The greatest eclipse in Terrestrial Time, as the catalogs give it.
DateSerial Dynamical(DateSerial ut) {
    return ut + DeltaTSeconds(SerialToJulianDay(ut)) / 86400;
}

struct CatalogEclipse {
    bool solar;
    DateSerial td;  // greatest eclipse, Terrestrial (Dynamical) Time
    EclipseKind kind;
    double magnitude;  // solar: the catalog's; lunar: 0, not compared
};

// Greatest eclipse in TD, kind and magnitude from the NASA five-millennium
// canons of solar and lunar eclipses (F. Espenak and J. Meeus).
const CatalogEclipse kCatalog[] = {
    {true, At(1999, 8, 11, 11, 4, 9), EclipseKind::Total, 1.0286},
    {true, At(2006, 3, 29, 10, 12, 23), EclipseKind::Total, 1.0515},
    {true, At(2017, 8, 21, 18, 26, 40), EclipseKind::Total, 1.0306},
    {true, At(2021, 6, 10, 10, 43, 7), EclipseKind::Annular, 0.9435},
    {true, At(2022, 10, 25, 11, 1, 20), EclipseKind::Partial, 0.8619},
    {true, At(2023, 4, 20, 4, 17, 56), EclipseKind::Hybrid, 1.0132},
    {true, At(2023, 10, 14, 18, 0, 41), EclipseKind::Annular, 0.9520},
    {true, At(2024, 4, 8, 18, 18, 29), EclipseKind::Total, 1.0566},
    {true, At(2026, 8, 12, 17, 47, 6), EclipseKind::Total, 1.0386},
    {false, At(2018, 7, 27, 20, 22, 54), EclipseKind::Total, 0},
    {false, At(2019, 1, 21, 5, 13, 27), EclipseKind::Total, 0},
    {false, At(2022, 11, 8, 11, 0, 22), EclipseKind::Total, 0},
    {false, At(2025, 9, 7, 18, 12, 58), EclipseKind::Total, 0},
};

TEST(Eclipses, GreatestEclipseKindAndMagnitudeAsTheCatalogs) {
    for (const CatalogEclipse& c : kCatalog) {
        const DateSerial ut = c.td - 75.0 / 86400;
        const std::string at = FormatDateTime(c.td);
        double peak = 0;
        EclipseKind kind{};
        double magnitude = 0;
        if (c.solar) {
            const auto found = SolarEclipsesBetween(ut - 1, ut + 1);
            ASSERT_EQ(found.size(), 1u) << at;
            peak = found[0].peak;
            kind = found[0].kind;
            magnitude = found[0].magnitude;
        } else {
            const auto found = LunarEclipsesBetween(ut - 1, ut + 1);
            ASSERT_EQ(found.size(), 1u) << at;
            peak = found[0].peak;
            kind = found[0].kind;
        }
        EXPECT_NEAR(SecondsBetween(Dynamical(peak), c.td), 0, 60) << at;
        EXPECT_EQ(kind, c.kind) << at;
        if (c.magnitude > 0) {
            EXPECT_NEAR(magnitude, c.magnitude, 0.0005) << at;
        }
    }
}

// The canon counts 224 solar eclipses from 2001 to 2100: 77 partial, 72
// annular, 68 total and 7 hybrid.
TEST(Eclipses, TheSolarEclipsesOfTheCenturyByKind) {
    std::map<EclipseKind, int> kinds;
    const auto found = SolarEclipsesBetween(At(2001, 1, 1), At(2101, 1, 1));
    for (const SolarEclipse& e : found) {
        ++kinds[e.kind];
    }
    EXPECT_EQ(found.size(), 224u);
    EXPECT_EQ(kinds[EclipseKind::Partial], 77);
    EXPECT_EQ(kinds[EclipseKind::Annular], 72);
    EXPECT_EQ(kinds[EclipseKind::Total], 68);
    EXPECT_EQ(kinds[EclipseKind::Hybrid], 7);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(),
                               [](const auto& a, const auto& b) { return a.peak < b.peak; }));
}

TEST(Eclipses, LunarContactsInOrderAndAbsentOnesAbsent) {
    const auto found = LunarEclipsesBetween(At(2017, 1, 1), At(2027, 1, 1));
    ASSERT_FALSE(found.empty());
    for (const LunarEclipse& e : found) {
        const std::string at = FormatDateTime(e.peak);
        EXPECT_LT(e.penumbralBegin, e.peak) << at;
        EXPECT_GT(e.penumbralEnd, e.peak) << at;
        EXPECT_EQ(e.partialBegin.has_value(), e.kind != EclipseKind::Penumbral) << at;
        EXPECT_EQ(e.partialEnd.has_value(), e.kind != EclipseKind::Penumbral) << at;
        EXPECT_EQ(e.totalBegin.has_value(), e.kind == EclipseKind::Total) << at;
        EXPECT_EQ(e.totalEnd.has_value(), e.kind == EclipseKind::Total) << at;
        if (e.partialBegin) {
            EXPECT_LT(e.penumbralBegin, *e.partialBegin) << at;
            EXPECT_LT(*e.partialBegin, e.peak) << at;
            EXPECT_GT(*e.partialEnd, e.peak) << at;
            EXPECT_LT(*e.partialEnd, e.penumbralEnd) << at;
        }
        if (e.totalBegin) {
            EXPECT_LT(*e.partialBegin, *e.totalBegin) << at;
            EXPECT_LT(*e.totalEnd, *e.partialEnd) << at;
        }
    }
}

// 27 July 2018, total from 19:30 to 21:13 UT: from Moscow the Moon rises
// during the penumbral phase, from Vladivostok it sets during totality,
// from New York the eclipse happens in daylight.
TEST(Eclipses, LunarEclipseSeenWhileTheMoonIsUp) {
    const auto found = LunarEclipsesBetween(At(2018, 7, 27), At(2018, 7, 28));
    ASSERT_EQ(found.size(), 1u);
    const LunarEclipse& e = found[0];
    const Place moscow{"", 55.7558, 37.6173};
    const auto m = LunarEclipseVisibleAt(e, moscow);
    ASSERT_TRUE(m.has_value());
    EXPECT_GT(m->from, e.penumbralBegin);  // moonrise, after the eclipse began
    EXPECT_LT(m->from, *e.partialBegin);
    EXPECT_EQ(m->to, e.penumbralEnd);
    const auto rises = MoonrisesAt(moscow, e.penumbralBegin, e.penumbralEnd);
    ASSERT_EQ(rises.size(), 1u);
    EXPECT_EQ(m->from, rises[0]);

    const auto v = LunarEclipseVisibleAt(e, {"", 43.1155, 131.8855});
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->from, e.penumbralBegin);
    EXPECT_GT(v->to, *e.totalBegin);
    EXPECT_LT(v->to, *e.totalEnd);

    EXPECT_FALSE(LunarEclipseVisibleAt(e, {"", 40.7128, -74.0060}).has_value());
}

struct Stats {
    std::vector<double> diffs;
    void Add(double seconds) { diffs.push_back(seconds); }
    void Print(const char* what) {
        if (diffs.empty()) {
            return;
        }
        std::vector<double> abs(diffs.size());
        std::transform(diffs.begin(), diffs.end(), abs.begin(),
                       [](double d) { return std::fabs(d); });
        std::sort(abs.begin(), abs.end());
        std::sort(diffs.begin(), diffs.end());
        std::printf("%-16s n %4zu  median %+6.1f s  median |d| %5.1f s  worst %5.1f s\n", what,
                    diffs.size(), diffs[diffs.size() / 2], abs[abs.size() / 2], abs.back());
    }
};

TEST(ReferenceEclipse, LocalContactsWithinAMinute) {
    const auto solar = SolarEclipsesBetween(At(1899, 12, 31), At(2101, 1, 2));
    Stats begin, end, beginLate, endLate, peak, central;
    double worstMagnitude = 0;
    double worstAltitude = 0;
    std::map<int, int> found;  // local eclipses the program finds, by place
    for (size_t p = 0; p < std::size(reference::kEclipsePlaces); ++p) {
        const auto& rp = reference::kEclipsePlaces[p];
        const Place place{rp.name, rp.latitude, rp.longitude};
        for (const SolarEclipse& e : solar) {
            const auto local = SolarEclipseAt(e, place);
            // A reference row for this eclipse at this place.
            const reference::LocalEclipse* row = nullptr;
            for (const auto& r : reference::kLocalEclipses) {
                if (r.place == static_cast<int>(p) &&
                    std::fabs(JulianDayToSerial(r.peak) - e.peak) < 0.3) {
                    row = &r;
                }
            }
            const std::string at = std::string(rp.name) + " " + FormatDateTime(e.peak);
            if (row == nullptr) {
                // Only a graze the reference does not see.
                EXPECT_TRUE(!local || local->magnitude < 0.002) << at;
                continue;
            }
            ASSERT_TRUE(local.has_value()) << at;
            ++found[static_cast<int>(p)];
            // After 2050 the two ΔT, both predictions, part by 15 to 23 s, and
            // a grazing eclipse's contacts move by more than that.
            const bool late = e.peak >= At(2050, 1, 1);
            auto& eraBegin = late ? beginLate : begin;
            auto& eraEnd = late ? endLate : end;
            eraBegin.Add(SecondsBetween(local->begin.ut, JulianDayToSerial(row->begin)));
            eraEnd.Add(SecondsBetween(local->end.ut, JulianDayToSerial(row->end)));
            peak.Add(SecondsBetween(local->peak.ut, JulianDayToSerial(row->peak)));
            const double allowed = late ? 90 : 60;
            EXPECT_NEAR(SecondsBetween(local->begin.ut, JulianDayToSerial(row->begin)), 0, allowed)
                << at;
            EXPECT_NEAR(SecondsBetween(local->peak.ut, JulianDayToSerial(row->peak)), 0, allowed)
                << at;
            EXPECT_NEAR(SecondsBetween(local->end.ut, JulianDayToSerial(row->end)), 0, allowed)
                << at;
            EXPECT_EQ(local->centralBegin.has_value(), row->centralBegin != 0) << at;
            if (local->centralBegin && row->centralBegin != 0) {
                central.Add(
                    SecondsBetween(local->centralBegin->ut, JulianDayToSerial(row->centralBegin)));
                central.Add(
                    SecondsBetween(local->centralEnd->ut, JulianDayToSerial(row->centralEnd)));
            }
            worstMagnitude = std::max(worstMagnitude, std::fabs(local->magnitude - row->magnitude));
            // The Sun's altitude at the reference's greatest eclipse: the
            // ΔT of the two part the Earth's turn after 2050 (0.004° a second).
            if (!late) {
                worstAltitude = std::max(
                    worstAltitude, std::fabs(SunAltitudeAt(place, JulianDayToSerial(row->peak)) -
                                             row->sunAltitudePeak));
            }
            // Contacts clearly above or below the horizon are marked so.
            if (row->sunAltitudeBegin > 1 || row->sunAltitudeBegin < -2) {
                EXPECT_EQ(local->begin.belowHorizon, row->sunAltitudeBegin < 0) << at;
            }
            if (std::max({row->sunAltitudeBegin, row->sunAltitudePeak, row->sunAltitudeEnd}) > 0) {
                EXPECT_TRUE(local->seen()) << at;
            }
        }
    }
    size_t rows = 0;
    for (const auto& [p, n] : found) {
        rows += static_cast<size_t>(n);
    }
    EXPECT_EQ(rows, std::size(reference::kLocalEclipses));
    EXPECT_LT(worstMagnitude, 0.004);
    EXPECT_LT(worstAltitude, 0.01);
    begin.Print("first 1900-2049");
    end.Print("last 1900-2049");
    beginLate.Print("first 2050-2100");
    endLate.Print("last 2050-2100");
    peak.Print("greatest");
    central.Print("second, third");
    std::printf("worst magnitude %.4f, worst Sun altitude %.4f°\n", worstMagnitude, worstAltitude);
}

// 1 August 2008 at Novosibirsk, in the path of totality; 20 March 2015 at
// Murmansk, the Sun low; 21 May 1993 and 31 May 2003 in the north, where
// the Sun rises or sets during the eclipse.
TEST(Eclipses, LocalCircumstancesInThePathAndAtTheHorizon) {
    const auto at = [](int y, int m, int d, const Place& place) {
        const auto found = SolarEclipsesBetween(At(y, m, d), At(y, m, d + 1));
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? std::nullopt : SolarEclipseAt(found[0], place);
    };
    const Place novosibirsk{"", 55.0084, 82.9357};
    const auto total = at(2008, 8, 1, novosibirsk);
    ASSERT_TRUE(total.has_value());
    EXPECT_EQ(total->kind, EclipseKind::Total);
    ASSERT_TRUE(total->centralBegin && total->centralEnd);
    EXPECT_LT(total->begin.ut, total->centralBegin->ut);
    EXPECT_LT(total->centralBegin->ut, total->peak.ut);
    EXPECT_LT(total->peak.ut, total->centralEnd->ut);
    EXPECT_LT(total->centralEnd->ut, total->end.ut);
    EXPECT_NEAR(SecondsBetween(total->centralEnd->ut, total->centralBegin->ut), 140, 30);
    EXPECT_GT(total->magnitude, 1);
    EXPECT_EQ(total->obscuration, 1);
    EXPECT_TRUE(total->seen());

    // Moscow, 1 August 2008: partial, well up.
    const auto partial = at(2008, 8, 1, {"", 55.7558, 37.6173});
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->kind, EclipseKind::Partial);
    EXPECT_FALSE(partial->centralBegin.has_value());
    EXPECT_GT(partial->obscuration, 0);
    EXPECT_LT(partial->obscuration, partial->magnitude);
    EXPECT_FALSE(partial->begin.belowHorizon);
    ASSERT_TRUE(partial->visible.has_value());
    EXPECT_EQ(partial->visible->from, partial->begin.ut);
    EXPECT_EQ(partial->visible->to, partial->end.ut);

    // Sydney, 1 August 2008: the Moon's shadow passes far to the north.
    EXPECT_FALSE(at(2008, 8, 1, {"", -33.8688, 151.2093}).has_value());
}

TEST(Eclipses, NorthernSunriseOrSunsetDuringTheEclipseIsStillSeen) {
    // Every reference eclipse whose greatest phase has the Sun up while its
    // first or last contact has it down: the sunrise or the sunset bounds
    // the part seen.
    int cases = 0;
    for (const auto& r : reference::kLocalEclipses) {
        const bool risen = r.sunAltitudeBegin < -1.2;
        const bool setting = r.sunAltitudeEnd < -1.2;
        if (!(r.sunAltitudePeak > 0.5 && (risen || setting))) {
            continue;
        }
        ++cases;
        const auto& rp = reference::kEclipsePlaces[r.place];
        const Place place{rp.name, rp.latitude, rp.longitude};
        const DateSerial peak = JulianDayToSerial(r.peak);
        const std::string at = std::string(rp.name) + " " + FormatDateTime(peak);
        const auto found = SolarEclipsesBetween(peak - 0.3, peak + 0.3);
        ASSERT_EQ(found.size(), 1u) << at;
        const auto local = SolarEclipseAt(found[0], place);
        ASSERT_TRUE(local.has_value()) << at;
        EXPECT_EQ(local->begin.belowHorizon, risen) << at;
        EXPECT_EQ(local->end.belowHorizon, setting) << at;
        EXPECT_FALSE(local->peak.belowHorizon) << at;
        ASSERT_TRUE(local->seen()) << at;
        EXPECT_EQ(local->visible->from > local->begin.ut, risen) << at;
        EXPECT_EQ(local->visible->to < local->end.ut, setting) << at;
    }
    EXPECT_GT(cases, 20);
}

// Murmansk, 16 January 2037, in the polar night's last weeks: the Sun is
// below the horizon at both contacts and rises and sets during the eclipse.
TEST(Eclipses, SeenOnlyBetweenContactsBelowTheHorizon) {
    const Place murmansk{"", 68.9585, 33.0827};
    const auto found = SolarEclipsesBetween(At(2037, 1, 16), At(2037, 1, 17));
    ASSERT_EQ(found.size(), 1u);
    const auto local = SolarEclipseAt(found[0], murmansk);
    ASSERT_TRUE(local.has_value());
    EXPECT_TRUE(local->begin.belowHorizon);
    EXPECT_TRUE(local->end.belowHorizon);
    ASSERT_TRUE(local->seen());
    EXPECT_GT(local->visible->from, local->begin.ut);
    EXPECT_LT(local->visible->from, local->peak.ut);
    EXPECT_GT(local->visible->to, local->peak.ut);
    EXPECT_LT(local->visible->to, local->end.ut);
    EXPECT_NEAR(local->magnitude, 0.698, 0.003);
}

TEST(Eclipses, RussianNames) {
    EXPECT_EQ(LunarEclipseName(EclipseKind::Penumbral), "Полутеневое лунное затмение");
    EXPECT_EQ(LunarEclipseName(EclipseKind::Partial), "Частное лунное затмение");
    EXPECT_EQ(LunarEclipseName(EclipseKind::Total), "Полное лунное затмение");
    EXPECT_EQ(SolarEclipseName(EclipseKind::Partial), "Частное солнечное затмение");
    EXPECT_EQ(SolarEclipseName(EclipseKind::Annular), "Кольцеобразное солнечное затмение");
    EXPECT_EQ(SolarEclipseName(EclipseKind::Total), "Полное солнечное затмение");
    EXPECT_EQ(SolarEclipseName(EclipseKind::Hybrid), "Гибридное солнечное затмение");
}

}  // namespace
}  // namespace noctiva::core

namespace noctiva::core {
namespace {

// The lines of a local day's report at Moscow (three hours east of
// Greenwich): an eclipse across local midnight, one seen until the Moon
// sets, one in daylight, a solar eclipse seen until sunset, one passing
// elsewhere, and a day without any.
TEST(Eclipses, DayLinesInLocalTime) {
    const FixedZone zone = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(zone);
    const Place moscow{"", 55.7558, 37.6173};
    const struct {
        int y, m, d;
        const char* line;
    } cases[] = {
        {2018, 7, 27,
         "Полное лунное затмение: 20:13–02:30, наибольшая фаза 23:22 (1.61); видно с 20:34"},
        {2026, 8, 28,
         "Частное лунное затмение: 04:22–10:04, наибольшая фаза 07:13 (0.93); видно до 05:28"},
        {2026, 3, 3, "Полное лунное затмение: 11:43–17:25, наибольшая фаза 14:34 (1.16); не видно"},
        {2026, 8, 12,
         "Полное солнечное затмение (на Земле наибольшая фаза 20:46): здесь частное, "
         "20:04–21:41, наибольшая фаза 20:53 (0.84); видно до 20:13"},
        {2026, 2, 17,
         "Кольцеобразное солнечное затмение (на Земле наибольшая фаза 15:12): здесь не видно"},
        {2026, 8, 13, nullptr},
    };
    for (const auto& c : cases) {
        const DateSerial from = conv.LocalToUT(SerialFromCivil(c.y, c.m, c.d));
        const auto lines = EclipseDayLines(moscow, from, from + 1, conv);
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.d;
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.d;
            EXPECT_EQ(lines[0], c.line);
        }
    }
}

}  // namespace
}  // namespace noctiva::core

namespace noctiva::core {
namespace {

// 1 August 2008 along Novosibirsk's meridian: the northern edge of the path
// of totality, found to a thousandth of a degree. Just inside, the second
// and third contacts close around the peak; just outside, the eclipse is
// partial and all but total.
TEST(Eclipses, AtTheEdgeOfThePath) {
    const auto found = SolarEclipsesBetween(At(2008, 8, 1), At(2008, 8, 2));
    ASSERT_EQ(found.size(), 1u);
    const auto at = [&](double latitude) {
        return SolarEclipseAt(found[0], {"", latitude, 82.9357});
    };
    double inside = 55.0;
    double outside = 60.0;
    ASSERT_EQ(at(inside)->kind, EclipseKind::Total);
    ASSERT_EQ(at(outside)->kind, EclipseKind::Partial);
    while (outside - inside > 0.001) {
        const double mid = (inside + outside) / 2;
        (at(mid)->kind == EclipseKind::Total ? inside : outside) = mid;
    }
    const auto in = at(inside);
    ASSERT_TRUE(in->centralBegin && in->centralEnd);
    EXPECT_LT(in->centralBegin->ut, in->peak.ut);
    EXPECT_GT(in->centralEnd->ut, in->peak.ut);
    EXPECT_LT(SecondsBetween(in->centralEnd->ut, in->centralBegin->ut), 20);
    EXPECT_EQ(in->obscuration, 1);
    const auto out = at(outside);
    EXPECT_FALSE(out->centralBegin.has_value());
    EXPECT_GT(out->magnitude, 0.99);
    EXPECT_LT(out->obscuration, 1);
    EXPECT_NEAR(SecondsBetween(out->peak.ut, in->peak.ut), 0, 5);
}

}  // namespace
}  // namespace noctiva::core
