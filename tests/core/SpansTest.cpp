#include "core/Spans.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestUtil.h"
#include "core/DateText.h"
#include "core/Report.h"
#include "core/Zodiac.h"

namespace noctiva::core {
namespace {

using testing::At;
using testing::SecondsBetween;

constexpr double kSecond = 1.0 / 86400;

int LunarDayAt(DateSerial ut) {
    return static_cast<int>(LunarDayFromAge(MoonAge(ut)));
}

// Instants every 7 h 13 min through 2027, so that every lunar day and sign
// of the year holds several of them at varied times of day.
std::vector<DateSerial> InstantsOf2027() {
    std::vector<DateSerial> v;
    for (DateSerial d = At(2027, 1, 1, 0, 7); d < At(2028, 1, 1); d += (7 * 60 + 13) / 1440.0) {
        v.push_back(d);
    }
    return v;
}

TEST(LunarDaySpan, StartsAtTheNewMoonPlusWholeDaysAndTheLastEndsAtTheNextNewMoon) {
    for (DateSerial ut : InstantsOf2027()) {
        const LunarDaySpan s = LunarDaySpanOf(ut);
        const std::string at = FormatDateTime(ut);
        ASSERT_EQ(s.lunarDay, LunarDayAt(ut)) << at;
        ASSERT_LE(s.start, ut) << at;
        ASSERT_LT(ut, s.end) << at;
        // The start is the previous new moon plus whole days, to the second.
        ASSERT_NEAR(SecondsBetween(s.start, PreviousNewMoon(ut)), (s.lunarDay - 1) * 86400.0, 1e-3)
            << at;
        ASSERT_EQ(LunarDayAt(s.start + kSecond), s.lunarDay) << at;
        ASSERT_EQ(LunarDayAt(s.end - kSecond), s.lunarDay) << at;
        if (s.lunarDay > 1) {
            ASSERT_EQ(LunarDayAt(s.start - kSecond), s.lunarDay - 1) << at;
        }
        const DateSerial nextNewMoon = NextNewMoon(ut);
        if (std::fabs(SecondsBetween(s.end, nextNewMoon)) < 1e-3) {
            // The last lunar day: the next one is day 1 of the next lunation.
            ASSERT_EQ(LunarDayAt(s.end + kSecond), 1) << at;
            ASSERT_GE(s.lunarDay, 29) << at;
        } else {
            ASSERT_NEAR(SecondsBetween(s.end, s.start), 86400.0, 1e-3) << at;
            ASSERT_EQ(LunarDayAt(s.end + kSecond), s.lunarDay + 1) << at;
        }
    }
}

TEST(LunarDaySpan, AroundTheNewMoonOfJanuary2009) {
    // The new moon falls at 07:56:21.8 UT on 26 January 2009.
    const LunarDaySpan before = LunarDaySpanOf(At(2009, 1, 26, 7, 56));
    EXPECT_EQ(before.lunarDay, 30);
    EXPECT_EQ(FormatDateTime(before.start), "25.01.2009 12:23:36");
    EXPECT_EQ(FormatDateTime(before.end), "26.01.2009 07:56:22");
    const LunarDaySpan after = LunarDaySpanOf(At(2009, 1, 26, 7, 57));
    EXPECT_EQ(after.lunarDay, 1);
    EXPECT_EQ(FormatDateTime(after.start), "26.01.2009 07:56:22");
    EXPECT_EQ(FormatDateTime(after.end), "27.01.2009 07:56:22");
}

TEST(SignSpan, EveryEntryOfAYearIsTheFirstSecondOfTheNewSign) {
    const std::vector<MoonEvent> entries =
        MoonEventsBetween(At(2027, 1, 1), At(2028, 1, 1), {false, false, true});
    // About 13.4 sidereal months a year, twelve signs each.
    ASSERT_GE(entries.size(), 160u);
    ASSERT_LE(entries.size(), 163u);
    int previous = MoonSign(At(2027, 1, 1));
    for (const MoonEvent& e : entries) {
        const std::string at = FormatDateTime(e.ut);
        ASSERT_EQ(e.kind, MoonEventKind::Sign) << at;
        ASSERT_EQ(MoonSign(e.ut), e.value) << at;
        ASSERT_NE(MoonSign(e.ut - kSecond), e.value) << at;
        ASSERT_EQ(MoonSign(e.ut - kSecond), previous) << at;
        // One sign on from the one before: no flicker back and forth.
        ASSERT_EQ(e.value, previous % 12 + 1) << at;
        previous = e.value;
    }
}

TEST(SignSpan, OfAnInstantHoldsItAndEndsWhereTheSignChanges) {
    for (DateSerial ut : InstantsOf2027()) {
        const SignSpan s = SignSpanOf(ut);
        const std::string at = FormatDateTime(ut);
        ASSERT_EQ(s.sign, MoonSign(ut)) << at;
        // The sign reads the instant rounded to the second.
        ASSERT_GT(SecondsBetween(ut, s.start), -0.5) << at;
        ASSERT_LT(SecondsBetween(ut, s.end), -0.5) << at;
        ASSERT_EQ(MoonSign(s.start), s.sign) << at;
        ASSERT_NE(MoonSign(s.start - kSecond), s.sign) << at;
        ASSERT_EQ(MoonSign(s.end - kSecond), s.sign) << at;
        ASSERT_NE(MoonSign(s.end), s.sign) << at;
    }
    // Pisces to Aries across longitude 0, between 09:00 and 10:00 UT on 3 January 2009.
    const SignSpan aries = SignSpanOf(At(2009, 1, 3, 10));
    EXPECT_EQ(aries.sign, 1);
    EXPECT_GT(aries.start, At(2009, 1, 3, 9));
    EXPECT_LE(aries.start, At(2009, 1, 3, 10));
}

TEST(MoonEvents, AYearInTimeOrderWithEveryKind) {
    const std::vector<MoonEvent> all = MoonEventsBetween(At(2027, 1, 1), At(2028, 1, 1));
    size_t counts[4] = {};
    for (size_t i = 0; i < all.size(); ++i) {
        ++counts[static_cast<int>(all[i].kind)];
        ASSERT_GE(all[i].ut, At(2027, 1, 1));
        ASSERT_LT(all[i].ut, At(2028, 1, 1));
        if (i > 0) {
            ASSERT_LE(all[i - 1].ut, all[i].ut);
        }
    }
    EXPECT_EQ(counts[0], 13u);  // new moons of 2027, two in August
    EXPECT_EQ(counts[1], 12u);  // full moons
    EXPECT_GE(counts[2], 365u);
    EXPECT_LE(counts[2], 366u + 12u);
    // The lunar days of a lunation are those that LunarDaySpanOf gives.
    for (const MoonEvent& e : all) {
        if (e.kind == MoonEventKind::LunarDay) {
            const LunarDaySpan s = LunarDaySpanOf(e.ut + kSecond);
            ASSERT_EQ(s.lunarDay, e.value) << FormatDateTime(e.ut);
            ASSERT_NEAR(SecondsBetween(s.start, e.ut), 0, 1e-3) << FormatDateTime(e.ut);
        }
    }
    // Day 1 begins at the new moon itself, listed after it.
    const auto first = std::find_if(all.begin(), all.end(), [](const MoonEvent& e) {
        return e.kind == MoonEventKind::NewMoon;
    });
    ASSERT_NE(first + 1, all.end());
    EXPECT_EQ((first + 1)->kind, MoonEventKind::LunarDay);
    EXPECT_EQ((first + 1)->value, 1);
    EXPECT_EQ((first + 1)->ut, first->ut);
    EXPECT_TRUE(MoonEventsBetween(At(2027, 1, 2), At(2027, 1, 1)).empty());
}

TEST(SpanTexts, NamesAndTooltips) {
    const char* const prepositional[12] = {
        "Овне",  "Тельце",    "Близнецах", "Раке",     "Льве",    "Деве",
        "Весах", "Скорпионе", "Стрельце",  "Козероге", "Водолее", "Рыбах",
    };
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(SignPrepositional(s), prepositional[s - 1]);
    }
    EXPECT_EQ(SignPrepositional(0), "");
    EXPECT_EQ(SignPrepositional(13), "");
    const char* const moonIn[12] = {
        "Луна в Овне",   "Луна в Тельце",    "Луна в Близнецах", "Луна в Раке",
        "Луна во Льве",  "Луна в Деве",      "Луна в Весах",     "Луна в Скорпионе",
        "Луна в Стрельце", "Луна в Козероге", "Луна в Водолее",  "Луна в Рыбах",
    };
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(MoonInSignText(s), moonIn[s - 1]);
    }
    EXPECT_EQ(LunarDayName(5), "5-й лунный день");
    // The minute in which an instant falls (after rounding to the second).
    EXPECT_EQ(FormatDateMinute(At(2026, 12, 13, 10, 42, 59) + 0.4 * kSecond), "13.12.2026 10:42");
    EXPECT_EQ(FormatDateMinute(At(2026, 12, 13, 10, 42, 59) + 0.6 * kSecond), "13.12.2026 10:43");

    const FixedZone moscow = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(moscow);
    const LunarDaySpan day{5, At(2026, 12, 13, 7, 42, 30), At(2026, 12, 14, 7, 42, 30)};
    EXPECT_EQ(LunarDaySpanText(day, conv),
              "5-й лунный день: с 13.12.2026 10:42 до 14.12.2026 10:42");
    const SignSpan sign{11, At(2026, 12, 13, 7, 42), At(2026, 12, 15, 19, 10)};
    EXPECT_EQ(SignSpanText(sign, conv), "Луна в Водолее: с 13.12.2026 10:42 до 15.12.2026 22:10");
}

TEST(SpanTexts, ChangesOfALocalDate) {
    // 26 January 2009 in Moscow: the new moon at 10:56 local begins lunar day
    // 1; the sign changes on that day are those MoonEventsBetween finds.
    const FixedZone moscow = FixedZone::EastOfGreenwich(180);
    const TimeConverter conv(moscow);
    const std::string text = DayChangesText(2009, 1, 26, conv);
    EXPECT_NE(text.find("10:56 — 1-й лунный день"), std::string::npos) << text;
    // Every line: a time, the dash, a lunar day or a sign.
    const std::vector<MoonEvent> events =
        MoonEventsBetween(LocalToUT(At(2009, 1, 26), moscow), LocalToUT(At(2009, 1, 27), moscow),
                          {false, true, true});
    size_t lines = text.empty() ? 0 : 1;
    for (char c : text) {
        lines += c == '\n';
    }
    EXPECT_EQ(lines, events.size()) << text;
    for (const MoonEvent& e : events) {
        if (e.kind == MoonEventKind::Sign) {
            EXPECT_NE(text.find("— " + MoonInSignText(e.value)), std::string::npos) << text;
        }
    }
    // Lunar days last a day at most, so every date sees one begin.
    for (int d = 1; d <= 31; ++d) {
        const std::string t = DayChangesText(2009, 1, d, conv);
        EXPECT_NE(t.find("лунный день"), std::string::npos) << d << ": " << t;
    }
}

}  // namespace
}  // namespace noctiva::core
