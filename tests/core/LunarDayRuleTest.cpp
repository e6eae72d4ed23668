// The lunar day counted from moonrise: the 1st from the new moon to the
// first moonrise after it, each later one from a moonrise to the next, the
// last one ending at the next new moon.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestUtil.h"
#include "core/MoonSky.h"
#include "core/Report.h"
#include "core/Spans.h"

namespace noctiva::core {
namespace {

using testing::At;
using testing::SecondsBetween;

constexpr double kSecond = 1.0 / 86400;

const Place kMoscow{"Москва", 55.7558, 37.6173};
const Place kQuito{"Кито", -0.1807, -78.4678};
const Place kMurmansk{"Мурманск", 68.9585, 33.0827};

// Every lunation of a few years at four latitudes: day 1 begins at the new
// moon, every later day at a moonrise, in order, each rise of the lunation
// beginning the next day; 29 or 30 days where the Moon rises every day.
TEST(MoonriseRule, EachLunarDayBeginsAtAMoonrise) {
    for (const Place& place : {kMoscow, kQuito, kMurmansk, Place{"", -45, 170}}) {
        const LunarDayRule rule = LunarDayRule::ByMoonrise(place);
        for (Lunation L = 1290; L < 1320; ++L) {
            const LunationDays days = LunarDaysOf(L, rule);
            ASSERT_FALSE(days.starts.empty());
            EXPECT_EQ(days.starts.front(), EventOf(L, 0));
            EXPECT_EQ(days.end, EventOf(L + 1, 0));
            const std::vector<DateSerial> rises = MoonrisesAt(place, days.starts[0], days.end);
            const size_t n = std::min<size_t>(rises.size(), 29);
            ASSERT_EQ(days.starts.size(), n + 1) << place.name << " " << L;
            EXPECT_TRUE(std::equal(rises.begin(), rises.begin() + static_cast<long>(n),
                                   days.starts.begin() + 1));
            if (place.latitude < 60) {
                EXPECT_GE(days.starts.size(), 29u) << place.name << " " << L;
            }
            for (size_t i = 0; i < days.starts.size(); ++i) {
                const DateSerial s = days.starts[i];
                EXPECT_EQ(days.DayAt(s), static_cast<int>(i) + 1);
                if (i > 0) {
                    EXPECT_EQ(days.DayAt(s - kSecond), static_cast<int>(i));
                }
                const LunarDaySpan span = days.SpanAt(s);
                EXPECT_EQ(span.start, s);
                EXPECT_EQ(span.end, i + 1 < days.starts.size() ? days.starts[i + 1] : days.end);
            }
        }
    }
}

// The edges, found among the lunations of 1900 to 2100 at these places.
TEST(MoonriseRule, TheEdgesOfALunation) {
    // The new moon of 25 September 1984 03:11:26 UT, the Moon rising over
    // Moscow six seconds later: the 1st lunar day lasts those seconds.
    const LunationDays short1 = LunarDaysOf(764, LunarDayRule::ByMoonrise(kMoscow));
    ASSERT_GE(short1.starts.size(), 2u);
    EXPECT_NEAR(SecondsBetween(short1.starts[1], short1.starts[0]), 6, 1);
    EXPECT_EQ(short1.DayAt(short1.starts[0] + 2 * kSecond), 1);
    EXPECT_EQ(short1.DayAt(short1.starts[1] + kSecond), 2);
    EXPECT_EQ(short1.starts.size(), 30u);

    // Over Quito the 30th lunar day of the lunation ending on 17 July 2004
    // begins seconds before the new moon; the new moon then
    // begins the next lunation's 1st day.
    const LunarDayRule quito = LunarDayRule::ByMoonrise(kQuito);
    const LunationDays short30 = LunarDaysOf(1008, quito);
    ASSERT_EQ(short30.starts.size(), 30u);
    EXPECT_LT(SecondsBetween(short30.end, short30.starts[29]), 5);
    EXPECT_EQ(short30.SpanAt(short30.starts[29]).lunarDay, 30);
    EXPECT_EQ(short30.SpanAt(short30.starts[29]).end, short30.end);
    EXPECT_EQ(LunarDaySpanOf(short30.end, quito).lunarDay, 1);

    // Murmansk, 26 June 2027 (UTC+3): the Moon rises at 00:03 and again at
    // 23:45, so the lunar day goes up by two within the calendar day; in a
    // lunation there the Moon may not rise for days, and a lunar day lasts
    // that long.
    const LunarDayRule murmansk = LunarDayRule::ByMoonrise(kMurmansk);
    const FixedZone msk = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(msk);
    const std::vector<MoonEvent> starts =
        MoonEventsBetween(conv.LocalToUT(At(2027, 6, 26)), conv.LocalToUT(At(2027, 6, 27)),
                          {false, true, false}, murmansk);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].value, starts[0].value + 1);
    EXPECT_EQ(ComputeDayReport(At(2027, 6, 26, 0, 1), msk, murmansk).lunarDay, starts[0].value - 1);
    EXPECT_EQ(ComputeDayReport(At(2027, 6, 26, 23, 59), msk, murmansk).lunarDay, starts[1].value);
    // They begin at the very rises that the day's listing shows.
    const std::vector<SkyEvent> rises =
        MoonDayAt(kMurmansk, 2027, 6, 26, conv).EventsOf(SkyEventKind::Rise);
    ASSERT_EQ(rises.size(), 2u);
    EXPECT_EQ(starts[0].ut, rises[0].ut);
    EXPECT_EQ(starts[1].ut, rises[1].ut);
    bool longDay = false;
    for (Lunation L = 1300; L < 1315; ++L) {
        const LunationDays d = LunarDaysOf(L, murmansk);
        for (size_t i = 1; i < d.starts.size(); ++i) {
            longDay = longDay || d.starts[i] - d.starts[i - 1] > 2;
        }
    }
    EXPECT_TRUE(longDay);

    // Moscow, 27 January 2027: no moonrise, so the lunar day of the morning
    // lasts the whole calendar day.
    LunarDayCursor moscow(LunarDayRule::ByMoonrise(kMoscow));
    const MonthCell none = ComputeMonthCell(2027, 1, 27, conv, moscow);
    EXPECT_EQ(none.moonDayAtStart, none.moonDayAtEnd);
}

// Everything that counts lunar days follows the rule: the day report, the
// spans, the events, the month and the search agree with the lunation's days.
TEST(MoonriseRule, TheReportSpansEventsMonthAndSearchFollowIt) {
    const FixedZone msk = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(msk);
    const LunarDayRule rule = LunarDayRule::ByMoonrise(kMoscow);
    const std::vector<MoonEvent> starts =
        MoonEventsBetween(At(2027, 1, 1), At(2027, 3, 1), {false, true, false}, rule);
    ASSERT_GT(starts.size(), 55u);
    for (const MoonEvent& e : starts) {
        const LunationDays days = LunarDaysOf(LunationOf(e.ut), rule);
        EXPECT_EQ(days.DayAt(e.ut), e.value);
        EXPECT_EQ(days.starts[static_cast<size_t>(e.value) - 1], e.ut);
        const DateSerial inside = e.ut + 60 * kSecond;
        EXPECT_EQ(ComputeDayReport(conv.UTToLocal(inside), msk, rule).lunarDay, e.value);
        EXPECT_EQ(LunarDaySpanOf(inside, rule).start, e.ut);
    }
    const MonthGrid grid = ComputeMonthGrid(2027, 2, msk, rule);
    LunarDayCursor cursor(rule);
    for (const MonthCell& c : grid.cells) {
        if (c.day > 0) {
            EXPECT_EQ(c.moonDayAtStart,
                      cursor.LunarDayAt(conv.LocalToUT(At(2027, 2, c.day, 0, 30))));
            EXPECT_EQ(c.moonDayAtEnd,
                      cursor.LunarDayAt(conv.LocalToUT(At(2027, 2, c.day, 23, 30))));
        }
    }
    const std::vector<DateSerial> found =
        FindDates(At(2100, 10, 1, 12), SearchMode::LunarDay, 3, 1, 3, msk, rule);
    ASSERT_FALSE(found.empty());
    for (const DateSerial d : found) {
        EXPECT_EQ(LunarDaySpanOf(conv.LocalToUT(d), rule).lunarDay, 3);
    }
    // The same dates by age differ: the rule reaches the search.
    EXPECT_NE(found, FindDates(At(2100, 10, 1, 12), SearchMode::LunarDay, 3, 1, 3, msk));
}

// The age rule through the new entry points gives exactly the old values.
TEST(MoonriseRule, TheAgeRuleIsTheDefault) {
    LunarDayCursor cursor;
    for (DateSerial t = At(2026, 12, 1); t < At(2027, 2, 1); t += 0.37) {
        EXPECT_EQ(cursor.LunarDayAt(t), static_cast<int>(LunarDayFromAge(MoonAge(t))));
        const LunarDaySpan a = LunarDaySpanOf(t, LunarDayRule::ByAge());
        const LunarDaySpan b = LunarDaySpanOf(t);
        EXPECT_EQ(a.lunarDay, b.lunarDay);
        EXPECT_EQ(a.start, b.start);
        EXPECT_EQ(a.end, b.end);
    }
    EXPECT_EQ(ParseLunarDayRuleSetting("от возраста Луны"), LunarDayRuleKind::Age);
    EXPECT_EQ(ParseLunarDayRuleSetting("от восхода Луны"), LunarDayRuleKind::Moonrise);
    EXPECT_FALSE(ParseLunarDayRuleSetting("moonrise"));
    EXPECT_EQ(LunarDayRuleSetting(LunarDayRuleKind::Moonrise), "от восхода Луны");
}

}  // namespace
}  // namespace noctiva::core
