/*
 * Tests the bundled lunar computations against the plain functions they must equal.
 * ComputeDayReport must reproduce exactly what MoonAge, MoonSign, the phase searches and the other
 * functions give for the UT instant from LocalToUT. ComputeMonthGrid must do the same at 00:30 and
 * 23:30 local time. FindDates must pick exactly the dates that a day-by-day loop over
 * SearchMatches picks. All the tests share the fixed zone kMoscow.
 */
#include <gtest/gtest.h>

#include "TestUtil.h"
#include "core/DateText.h"
#include "core/Report.h"

namespace noctiva::core {
namespace {

using testing::At;

// A fixed offset of 180 minutes east: local time is UT + 3 h, so 22:00 local is 19:00 UT.
const FixedZone kMoscow = FixedZone::EastOfGreenwich(180);

TEST(DayReport, AllValuesOfOneLocalInstant) {
    // 7 June 2009 22:00 in Moscow is 19:00 UT, just after the full moon.
    const DayReport r = ComputeDayReport(At(2009, 6, 7, 22), kMoscow);
    EXPECT_DOUBLE_EQ(r.ut, At(2009, 6, 7, 19));
    EXPECT_NEAR(r.age, 14.283253, 1e-6);
    EXPECT_EQ(r.lunarDay, 15);
    EXPECT_EQ(r.visibilityText, "Видимость Луны: 100 %");
    EXPECT_EQ(r.waxWane, 4);
    EXPECT_EQ(r.phaseClass, 3);
    // rfind(..., 0) == 0 is a prefix test, which leaves the last digit of the seconds open.
    EXPECT_EQ(r.phaseText.rfind("Полнолуние\r\n07.06.2009 21:12:5", 0), 0u);
    EXPECT_EQ(FormatDateTime(r.prevFullMoon).substr(0, 16), "07.06.2009 21:12");
    EXPECT_EQ(FormatDateTime(r.nextFullMoon).substr(0, 16), "07.07.2009 12:22");
    EXPECT_EQ(FormatDateTime(r.prevNewMoon).substr(0, 16), "24.05.2009 15:12");
    EXPECT_EQ(FormatDateTime(r.nextNewMoon).substr(0, 16), "22.06.2009 22:36");
    EXPECT_EQ(r.sign, 9);
    EXPECT_EQ(r.qualityText, "День тепла");
    EXPECT_EQ(r.vn, 2);
    EXPECT_EQ(r.riseText, "Нисходящая");
    // Each page name carries a report number zero-padded to two digits: md_15 from lunarDay 15,
    // z_09 from sign 9, f_03 from phaseClass 3 and vn_02 from vn 2.
    const std::array<std::string, 5> pages = {"md_15.htm", "z_09.htm", "f_03.htm", "q_01.htm",
                                              "vn_02.htm"};
    EXPECT_EQ(r.pages, pages);
    EXPECT_EQ(r.trayTip,
              "15 л/д\r\nВидимость 100%\r\n" + r.positionText + "\r\nДень тепла\r\nНисходящая");
}

TEST(DayReport, SharesItsSearchesWithoutChangingAValue) {
    // Every value against the plain operations, over instants that meet new
    // and full moons, day boundaries and both ends of the date range.
    std::vector<DateSerial> instants;
    // The step of 0.25 + 1/97 day is about 6 h 15 min. The instants therefore drift across hours
    // and local midnights instead of repeating the same four times of day.
    for (DateSerial d = At(2009, 1, 20, 0, 30); d < At(2009, 3, 1); d += 0.25 + 1.0 / 97) {
        instants.push_back(d);
    }
    const DateSerial events[] = {At(2009, 1, 26, 10, 56, 22), At(2009, 2, 9, 17, 50, 11)};
    for (DateSerial e : events) {  // the local instants of the new and the full moon
        // Dividing by 86400 turns seconds into days. This probes ±1 s and ±0.4 s around each
        // event, where a previous or next search could switch lunation.
        for (double s : {-1.0, -0.4, 0.0, 0.4, 1.0}) {
            instants.push_back(e + s / 86400);
        }
    }
    // At 03:00 local, 1 January 1900 is 00:00 UT. Together with the last second of 2100, this
    // covers both ends of the range.
    instants.push_back(At(1900, 1, 1, 3, 0));
    instants.push_back(At(2100, 12, 31, 23, 59, 59));
    for (DateSerial local : instants) {
        const DayReport r = ComputeDayReport(local, kMoscow);
        const DateSerial ut = LocalToUT(local, kMoscow);
        const std::string at = FormatDateTime(local);
        // Exact equality, not a tolerance: sharing searches must not change a single bit. ASSERT
        // stops at the first instant that differs.
        ASSERT_EQ(r.ut, ut) << at;
        ASSERT_EQ(r.age, MoonAge(ut)) << at;
        ASSERT_EQ(r.phaseAngle, PhaseAngle(ut)) << at;
        ASSERT_EQ(r.illumination, Illumination(ut)) << at;
        ASSERT_EQ(r.waxWane, WaxWane(ut)) << at;
        ASSERT_EQ(r.phaseClass, PhaseClass(ut)) << at;
        ASSERT_EQ(r.phaseText, PhaseText(ut, kMoscow)) << at;
        ASSERT_EQ(r.prevNewMoon, UTToLocal(PreviousNewMoon(ut), kMoscow)) << at;
        ASSERT_EQ(r.nextNewMoon, UTToLocal(NextNewMoon(ut), kMoscow)) << at;
        // The previous full moon is compared with its own local function, unlike the other three
        // events, which are converted with UTToLocal.
        ASSERT_EQ(r.prevFullMoon, PreviousFullMoonLocal(ut, kMoscow)) << at;
        ASSERT_EQ(r.nextFullMoon, UTToLocal(NextFullMoon(ut), kMoscow)) << at;
        // The report stores the longitude as a float, so the plain value is narrowed the same way
        // before comparing.
        ASSERT_EQ(r.longitude, static_cast<float>(MoonLongitude(ut))) << at;
        ASSERT_EQ(r.sign, MoonSign(ut)) << at;
        ASSERT_EQ(r.positionText, MoonPositionText(ut)) << at;
    }
}

TEST(DayReport, VisibilityReadsOneHundredFrom99Point206) {
    // 99.3 reads as 100 but 99.2 reads as 99. The cut lies between them, at 99.206 by the test's
    // name.
    const std::pair<float, int> cases[] = {
        {99.3f, 100}, {99.2f, 99}, {50.0f, 50}, {0.0f, 0}, {100.0f, 100}};
    for (auto [v, percent] : cases) {
        EXPECT_EQ(VisiblePercent(v), percent) << v;
    }
}

TEST(MonthGrid, CellsOfAMonth) {
    struct Case {
        int year, month;
        int firstDayCell;
        int lastDayCell;
    };
    // firstDayCell is the zero-based, Monday-first column of day 1. lastDayCell is firstDayCell +
    // days - 1, for example 1 + 31 - 1 = 31 for December 2009.
    const Case cases[] = {
        {2009, 12, 1, 31},  // the 1st is a Tuesday
        {2010, 2, 0, 27},   // a Monday, 28 days
        {2010, 8, 6, 36},   // a Sunday, 31 days
    };
    for (const Case& c : cases) {
        const MonthGrid g = ComputeMonthGrid(c.year, c.month, kMoscow);
        EXPECT_EQ(g.firstDayCell, c.firstDayCell) << c.month;
        // The grid has 42 cells, six rows of seven. Cells outside the month hold day 0 and give an
        // empty text and no signs.
        for (int i = 0; i < 42; ++i) {
            const MonthCell& cell = g.cells[static_cast<size_t>(i)];
            if (i < c.firstDayCell || i > c.lastDayCell) {
                EXPECT_EQ(cell.day, 0) << c.month << " cell " << i;
                EXPECT_EQ(cell.MoonDaysText(), "");
                EXPECT_TRUE(cell.Signs().empty());
                continue;
            }
            ASSERT_EQ(cell.day, i - c.firstDayCell + 1) << c.month << " cell " << i;
            // The same values as the plain computation for 00:30 and 23:30 local.
            const DateSerial early = LocalToUT(At(c.year, c.month, cell.day, 0, 30), kMoscow);
            const DateSerial late = LocalToUT(At(c.year, c.month, cell.day, 23, 30), kMoscow);
            EXPECT_EQ(cell.moonDayAtStart, LunarDayFromAge(MoonAge(early)));
            EXPECT_EQ(cell.moonDayAtEnd, LunarDayFromAge(MoonAge(late)));
            EXPECT_EQ(cell.signAtStart, MoonSign(early));
            EXPECT_EQ(cell.signAtEnd, MoonSign(late));
        }
    }
}

TEST(MonthGrid, TextsOfACell) {
    // When the start and end values are equal, the text and the sign list shrink to one entry. A
    // lunar day wrapping from 30 to 1 is shown as is.
    MonthCell cell{5, 12, 13, 3, 4};
    EXPECT_EQ(cell.MoonDaysText(), "12/13");
    EXPECT_EQ(cell.Signs(), (std::vector<int>{3, 4}));
    cell = MonthCell{5, 12, 12, 3, 3};
    EXPECT_EQ(cell.MoonDaysText(), "12");
    EXPECT_EQ(cell.Signs(), (std::vector<int>{3}));
    cell = MonthCell{5, 30, 1, 12, 1};
    EXPECT_EQ(cell.MoonDaysText(), "30/1");
}

TEST(Search, MatchesByMode) {
    const LunarDayAndSign v{12, 5};
    struct Case {
        int mode, md1, z1, md2;
        bool match;
    };
    // Mode 0 matches the lunar day alone, 1 the sign alone, and 2 both. Mode 3 matches a lunar day
    // within md1..md2 with sign z1, so a reversed range such as 12..10 matches nothing. Modes 4
    // and -1 never match.
    const Case cases[] = {
        {0, 12, 1, 1, true},   {0, 11, 5, 1, false},  {1, 1, 5, 1, true},     {1, 12, 4, 1, false},
        {2, 12, 5, 1, true},   {2, 12, 4, 1, false},  {3, 10, 5, 12, true},   {3, 13, 5, 20, false},
        {3, 12, 5, 10, false}, {4, 12, 5, 12, false}, {-1, 12, 5, 12, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchMatches(static_cast<SearchMode>(c.mode), v, c.md1, c.z1, c.md2), c.match)
            << c.mode << " " << c.md1;
    }
}

TEST(Search, StepCountRoundsTheTimeOfDay) {
    // Before noon the last date examined is 31 December 2100, after noon the 30th.
    const DateSerial morning = At(2100, 12, 1, 11);
    const DateSerial evening = At(2100, 12, 1, 13);
    // 1 December at 11:00 plus 30 steps lands on 31 December at 11:00. At 13:00 it is only 29
    // steps, to the 30th.
    EXPECT_EQ(morning + SearchStepCount(morning), At(2100, 12, 31, 11));
    EXPECT_EQ(evening + SearchStepCount(evening), At(2100, 12, 30, 13));
    // At 10:00 on the last day, no step is left, so the search returns nothing.
    EXPECT_EQ(SearchStepCount(At(2100, 12, 31, 10)), 0);
    EXPECT_TRUE(FindDates(At(2100, 12, 31, 10), SearchMode::Sign, 1, 1, 1, kMoscow).empty());
}

TEST(Search, FindsTheDatesOfThePlainAlgorithm) {
    const DateSerial from = At(2097, 6, 1, 18, 30);
    for (SearchMode mode : {SearchMode::LunarDay, SearchMode::Sign, SearchMode::LunarDayAndSign,
                            SearchMode::PeriodAndSign}) {
        const std::vector<DateSerial> found = FindDates(from, mode, 12, 5, 20, kMoscow);
        std::vector<DateSerial> expected;
        // Steps start at 1, so the starting date itself is never tested. Each date is converted to
        // UT and its lunar day is truncated to an integer before matching.
        for (int i = 1; i <= SearchStepCount(from); ++i) {
            const DateSerial ut = LocalToUT(from + i, kMoscow);
            const LunarDayAndSign v{static_cast<int>(LunarDayFromAge(MoonAge(ut))), MoonSign(ut)};
            if (SearchMatches(mode, v, 12, 5, 20)) {
                expected.push_back(from + i);
            }
        }
        EXPECT_EQ(found, expected) << static_cast<int>(mode);
        EXPECT_FALSE(found.empty()) << static_cast<int>(mode);
    }
    // Lunar days 0 and 31 never occur.
    EXPECT_TRUE(FindDates(from, SearchMode::LunarDay, 0, 1, 1, kMoscow).empty());
    EXPECT_TRUE(FindDates(from, SearchMode::LunarDay, 31, 1, 1, kMoscow).empty());
}

// A search tells every date it tests, the matches among them, and ends
// before the next date once it is asked to stop.
TEST(Search, TellsEachStepAndStopsWhenAsked) {
    const DateSerial from = At(2097, 6, 1, 18, 30);
    const std::vector<DateSerial> all = FindDates(from, SearchMode::Sign, 1, 5, 1, kMoscow);
    std::vector<int> indices;
    std::vector<DateSerial> told;
    // The callback receives indices 1 to count in order, with the total count each time and found
    // set only on a match.
    FindDates(from, SearchMode::Sign, 1, 5, 1, kMoscow, [&](const SearchStep& s) {
        indices.push_back(s.index);
        EXPECT_EQ(s.count, SearchStepCount(from));
        if (s.found) {
            told.push_back(*s.found);
        }
    });
    ASSERT_EQ(static_cast<int>(indices.size()), SearchStepCount(from));
    EXPECT_EQ(indices.front(), 1);
    EXPECT_EQ(indices.back(), SearchStepCount(from));
    EXPECT_EQ(told, all);

    std::stop_source stop;
    int tested = 0;
    const std::vector<DateSerial> part = FindDates(
        from, SearchMode::Sign, 1, 5, 1, kMoscow,
        [&](const SearchStep& s) {
            tested = s.index;
            if (s.index == 200) {
                // The stop is requested inside the callback for step 200. The search checks the
                // token before the next date, so it returns the matches dated up to from + 200.
                stop.request_stop();
            }
        },
        stop.get_token());
    EXPECT_EQ(tested, 200);
    std::vector<DateSerial> expected;
    for (DateSerial d : all) {
        if (d <= from + 200) {
            expected.push_back(d);
        }
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(part, expected);
}

}  // namespace
}  // namespace noctiva::core
