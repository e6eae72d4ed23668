#pragma once
// When the lunar day and the Moon's sign of an instant begin and end, and
// every new and full moon, lunar-day start and sign entry of a stretch of
// time. Built on the values of the day report: the lunar day is that of the
// Moon's age (LunarDayFromAge of AgeIn), the sign that of MoonSign, so that
// the report of any instant between a start and its end shows the same lunar
// day or sign. Every DateSerial here is Universal Time unless a name says local.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateText.h"
#include "core/Lunation.h"
#include "core/Place.h"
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

// How lunar days are counted. By the Moon's age (the default): lunar day N
// begins N - 1 whole days after the new moon, as above. By moonrise, for a
// place: the 1st lunar day runs from the new moon to the first moonrise
// after it, each later one from a moonrise to the next, and the last one
// ends at the next new moon. A moonrise at the very instant of the new moon
// does not begin a day (day 1 begins then). The count stops at 30: a rise
// after the 29th of a lunation (possible only where the Moon's rises come
// irregularly, near the poles) begins no further day, and day 30 then lasts
// to the new moon. Where the Moon does not rise for days, a lunar day lasts
// that long; a lunation may then have fewer than 29 days.
enum class LunarDayRuleKind { Age, Moonrise };

struct LunarDayRule {
    LunarDayRuleKind kind = LunarDayRuleKind::Age;
    Place place;  // where the Moon rises; unused by the age rule
    static LunarDayRule ByAge() { return {}; }
    static LunarDayRule ByMoonrise(Place place) {
        return {LunarDayRuleKind::Moonrise, std::move(place)};
    }
};

// The rule's value in the settings ("LunarDayRule"): "от возраста Луны",
// "от восхода Луны".
std::string_view LunarDayRuleSetting(LunarDayRuleKind kind);
// Nothing for any other text.
std::optional<LunarDayRuleKind> ParseLunarDayRuleSetting(std::string_view text);

// The lunar days of one lunation under a rule: where each begins, day 1
// first (the new moon), and where the last one ends (the next new moon).
struct LunationDays {
    Lunation lunation = 0;
    std::vector<DateSerial> starts;
    DateSerial end = 0;
    // The lunar day of an instant of the lunation: the number of starts at
    // or before it, at least 1.
    int DayAt(DateSerial ut) const;
    LunarDaySpan SpanAt(DateSerial ut) const;
};
LunationDays LunarDaysOf(Lunation lunation, const LunarDayRule& rule);

// The lunar day of a run of instants under a rule, with the lunation's days
// kept between calls. By age it gives exactly LunarDayFromAge of the age.
class LunarDayCursor {
  public:
    explicit LunarDayCursor(LunarDayRule rule = {}) : rule_(std::move(rule)) {}
    int LunarDayAt(DateSerial ut);
    LunarDaySpan SpanAt(DateSerial ut);
    const LunarDayRule& rule() const { return rule_; }
    LunationCursor& lunations() { return cursor_; }

  private:
    const LunationDays& DaysOf(Lunation lunation);
    LunarDayRule rule_;
    LunationCursor cursor_;
    std::optional<LunationDays> days_;
};

// `ut` being in lunation L (LunationOf(ut)).
LunarDaySpan LunarDaySpanIn(Lunation lunation, DateSerial ut);
LunarDaySpan LunarDaySpanOf(DateSerial ut);
LunarDaySpan LunarDaySpanOf(DateSerial ut, const LunarDayRule& rule);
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
// The lunar days begin as the rule counts them.
std::vector<MoonEvent> MoonEventsBetween(DateSerial fromUt, DateSerial toUt,
                                         const MoonEventKinds& kinds = {},
                                         const LunarDayRule& rule = {});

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
std::string DayChangesText(int year, int month, int day, const TimeConverter& conv,
                           const LunarDayRule& rule = {});

}  // namespace noctiva::core
