#pragma once
// When the lunar day and the Moon's sign of an instant begin and end, and
// every new and full moon, lunar-day start and sign entry of a stretch of
// time. Built on the values of the day report: the lunar day is that of the
// Moon's age (LunarDayFromAge of AgeIn), the sign that of MoonSign, so that
// the report of any instant between a start and its end shows the same lunar
// day or sign. Every DateSerial here is Universal Time unless a name says local.

#include <string>
#include <vector>

#include "core/DateText.h"
#include "core/Lunation.h"
#include "core/TimeBase.h"

namespace noctiva::core {

// Lunar day N of a lunation begins when the Moon's age passes N - 1 days (day
// 1 at the new moon itself) and ends when the next lunar day begins or at the
// next new moon, whichever comes first.
struct LunarDaySpan {
    int lunarDay = 0;      // 1 to 30
    DateSerial start = 0;  // the lunation's new moon plus lunarDay - 1 days
    DateSerial end = 0;    // the next lunar day's start or the next new moon
};

// The Moon stays in a sign from the first whole second at which MoonSign
// gives that sign to the first whole second at which it gives the next one.
// MoonSign reads the instant to the minute, so both are whole minutes.
struct SignSpan {
    int sign = 0;  // 1 Aries to 12 Pisces
    DateSerial start = 0;
    DateSerial end = 0;
};

// `ut` being in lunation L (LunationOf(ut)).
LunarDaySpan LunarDaySpanIn(Lunation lunation, DateSerial ut);
LunarDaySpan LunarDaySpanOf(DateSerial ut);
SignSpan SignSpanOf(DateSerial ut);

// What happens at an instant of a calendar: a principal phase, the start of a
// lunar day or the Moon's entry into a sign.
enum class MoonEventKind { NewMoon, FullMoon, LunarDay, Sign };

struct MoonEvent {
    MoonEventKind kind = MoonEventKind::NewMoon;
    DateSerial ut = 0;
    int value = 0;  // the lunar day that begins or the sign entered; 0 for a phase
};

// Which kinds a listing holds.
struct MoonEventKinds {
    bool phases = true;     // new and full moons
    bool lunarDays = true;  // the start of every lunar day
    bool signs = true;      // every entry into a sign
};

// Every event of the kinds from `fromUt` (included) to `toUt` (excluded), in
// time order (at one instant: phase, lunar day, sign). Touches nothing but
// its arguments, so it may run on a worker thread.
std::vector<MoonEvent> MoonEventsBetween(DateSerial fromUt, DateSerial toUt,
                                         const MoonEventKinds& kinds = {});

// --- Texts --------------------------------------------------------------
// "5-й лунный день"
std::string LunarDayName(int lunarDay);
// The sign in the prepositional case, as after "Луна в": "Водолее"; "" outside 1..12.
std::string SignPrepositional(int sign);
// "Луна в Водолее", "Луна во Льве"
std::string MoonInSignText(int sign);
// "5-й лунный день: с 13.12.2026 10:42 до 14.12.2026 10:42", in local time.
std::string LunarDaySpanText(const LunarDaySpan& span, const TimeConverter& conv);
// "Луна в Водолее: с 13.12.2026 10:42 до 15.12.2026 22:10", in local time.
std::string SignSpanText(const SignSpan& span, const TimeConverter& conv);
// The lunar days that begin and the signs the Moon enters on a local date,
// one line each in time order, lines joined by "\n":
// "10:42 — 6-й лунный день", "15:03 — Луна в Водолее"; "" when none.
std::string DayChangesText(int year, int month, int day, const TimeConverter& conv);

}  // namespace noctiva::core
