// The sky of a local day: the month's marks fall on local dates (an eclipse
// whose Universal date differs from the local one), an eclipse not seen is
// marked apart from one seen, the supermoon follows the rule, and the
// eclipse list reads as the day report does.

#include <gtest/gtest.h>

#include <string>

#include "TestUtil.h"
#include "core/DaySky.h"

namespace noctiva::core {
namespace {

const Place kMoscow{"", 55.7558, 37.6173};
const Place kVladivostok{"", 43.1155, 131.8855};

TEST(DaySky, MonthMarksOnLocalDates) {
    const FixedZone moscowZone = FixedZone::EastOfGreenwich(180);
    const FixedZone vladivostokZone = FixedZone::EastOfGreenwich(600);
    const struct {
        const char* what;
        int y, m;
        const Place& place;
        const FixedZone& zone;
        int day;
        EclipseMark eclipse;
        ApsisMark apsis;
    } cases[] = {
        // Seen until sunset; the perigee two days before.
        {"solar, seen", 2026, 8, kMoscow, moscowZone, 12, EclipseMark::Seen, ApsisMark::None},
        {"perigee", 2026, 8, kMoscow, moscowZone, 10, EclipseMark::None, ApsisMark::Perigee},
        // Seen until the Moon sets.
        {"lunar, seen", 2026, 8, kMoscow, moscowZone, 28, EclipseMark::Seen, ApsisMark::None},
        {"lunar in daylight", 2026, 3, kMoscow, moscowZone, 3, EclipseMark::NotSeen,
         ApsisMark::None},
        {"annular elsewhere", 2026, 2, kMoscow, moscowZone, 17, EclipseMark::NotSeen,
         ApsisMark::None},
        // Greatest eclipse 20:22 UT on the 27th: the 28th in Vladivostok,
        // seen there before the Moon sets at dawn.
        {"next local date", 2018, 7, kVladivostok, vladivostokZone, 28, EclipseMark::Seen,
         ApsisMark::None},
        {"not the UT date", 2018, 7, kVladivostok, vladivostokZone, 27, EclipseMark::None,
         ApsisMark::None},
        {"across Moscow's midnight", 2018, 7, kMoscow, moscowZone, 27, EclipseMark::Seen,
         ApsisMark::None},
    };
    for (const auto& c : cases) {
        const TimeConverter conv(c.zone);
        const auto marks = MonthDayMarks(c.y, c.m, c.place, conv, SupermoonRule::Off);
        const DayMark& mark = marks[static_cast<size_t>(c.day - 1)];
        EXPECT_EQ(mark.eclipse, c.eclipse) << c.what;
        if (c.apsis != ApsisMark::None) {
            EXPECT_EQ(mark.apsis, c.apsis) << c.what;
        }
    }
    // February has no 29th to mark, and a month of one eclipse marks one day.
    const TimeConverter conv(moscowZone);
    const auto feb = MonthDayMarks(2026, 2, kMoscow, conv, SupermoonRule::Off);
    int eclipseDays = 0;
    for (const DayMark& m : feb) {
        eclipseDays += m.eclipse != EclipseMark::None ? 1 : 0;
    }
    EXPECT_EQ(eclipseDays, 1);
    EXPECT_FALSE(feb[28].Any());
}

TEST(DaySky, SupermoonByTheRule) {
    const FixedZone zone = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(zone);
    // The full moon of 14 November 2016, 13:52 UT, two hours after perigee.
    const DateSerial day = SerialFromCivil(2016, 11, 14, 9, 0, 0);
    const DaySky off = ComputeDaySky(kMoscow, day, conv, SupermoonRule::Off);
    EXPECT_FALSE(off.supermoon.has_value());
    EXPECT_TRUE(off.nearnessLines.empty());
    // The distance is the instant's, whatever the rule.
    EXPECT_EQ(off.distanceText, MoonDistanceText(MoonDistanceKm(conv.LocalToUT(day))));
    for (const SupermoonRule rule : {SupermoonRule::NinetyPercent, SupermoonRule::Under360000}) {
        const DaySky sky = ComputeDaySky(kMoscow, day, conv, rule);
        EXPECT_EQ(sky.supermoon, std::optional<bool>(true));
        EXPECT_EQ(sky.nearnessLines, std::vector<std::string>{"Суперлуние: полнолуние 16:53"});
        EXPECT_EQ(sky.distanceText, off.distanceText);
        const auto marks = MonthDayMarks(2016, 11, kMoscow, conv, rule);
        EXPECT_EQ(marks[13].nearness, MoonNearness::Supermoon);
        EXPECT_EQ(marks[14].nearness, MoonNearness::Ordinary);
        // A day without a full or new moon is no supermoon.
        EXPECT_EQ(ComputeDaySky(kMoscow, day + 1, conv, rule).supermoon,
                  std::optional<bool>(false));
    }
    EXPECT_EQ(MonthDayMarks(2016, 11, kMoscow, conv, SupermoonRule::Off)[13].nearness,
              MoonNearness::Ordinary);
    // The settings' texts, and anything unknown is off.
    for (const SupermoonRule rule :
         {SupermoonRule::Off, SupermoonRule::NinetyPercent, SupermoonRule::Under360000}) {
        EXPECT_EQ(SupermoonRuleOfSetting(SupermoonSettingText(rule)), rule);
    }
    EXPECT_EQ(SupermoonRuleOfSetting("True"), SupermoonRule::Off);
    EXPECT_EQ(SupermoonRuleOfSetting(""), SupermoonRule::Off);
}

TEST(DaySky, DayLinesAndEclipseListAgree) {
    const FixedZone zone = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(zone);
    const DaySky sky =
        ComputeDaySky(kMoscow, SerialFromCivil(2026, 8, 28, 12, 0, 0), conv, SupermoonRule::Off);
    ASSERT_EQ(sky.eclipseLines.size(), 1u);
    EXPECT_EQ(sky.EventLines(), sky.eclipseLines);

    const auto list = EclipseList(kMoscow, conv.LocalToUT(SerialFromCivil(2026, 1, 1)),
                                  conv.LocalToUT(SerialFromCivil(2027, 1, 1)), conv);
    ASSERT_EQ(list.size(), 4u);
    const struct {
        const char* date;
        bool solar;
        bool seen;
    } expected[] = {
        {"17.02.2026", true, false},
        {"03.03.2026", false, false},
        {"12.08.2026", true, true},
        {"28.08.2026", false, true},
    };
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].dateText, expected[i].date) << i;
        EXPECT_EQ(list[i].solar, expected[i].solar) << i;
        EXPECT_EQ(list[i].seen, expected[i].seen) << i;
        EXPECT_EQ(CivilFromSerial(list[i].localDate).hour, 0) << i;
    }
    EXPECT_EQ(list[3].name, "Частное лунное затмение");
    EXPECT_EQ(list[3].name + ": " + list[3].timesText, sky.eclipseLines[0]);
    EXPECT_EQ(list[2].timesText,
              "(на Земле наибольшая фаза 20:46): здесь частное, 20:04–21:41, наибольшая фаза "
              "20:53 (0.84); видно до 20:13");
}

}  // namespace
}  // namespace noctiva::core
