#include "core/Spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "core/MoonSky.h"
#include "core/Zodiac.h"

namespace noctiva::core {

namespace {

constexpr int64_t kMinutesPerDay = 1440;
// The Moon moves at least 11.7 degrees a day, so three days after any
// instant it is in another sign, and no further on than the one after that.
constexpr int64_t kSignSearchMinutes = 3 * kMinutesPerDay;

// A serial plus whole days, on the linear time scale (a negative serial keeps
// its time of day in the absolute value of its fraction).
DateSerial PlusDays(DateSerial d, int days) {
    return SerialFromLinear(LinearTime(d) + days);
}

bool Before(DateSerial a, DateSerial b) {
    return LinearTime(a) < LinearTime(b);
}

// The minute that MoonSign reads from an instant: the instant is rounded to
// the nearest second first, as the calendar fields are.
int64_t MinuteOf(DateSerial ut) {
    const auto seconds = static_cast<int64_t>(std::floor(LinearTime(ut) * 86400.0 + 0.5));
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

DateSerial SerialOfMinute(int64_t minute) {
    return SerialFromLinear(static_cast<double>(minute) / kMinutesPerDay);
}

int SignAtMinute(int64_t minute) {
    return MoonSign(SerialOfMinute(minute));
}

// The first minute after `from` (which has sign s) at which the sign is no
// longer s. The Moon only moves forward through the signs, so the minutes of
// sign s after `from` are one unbroken run.
int64_t EndOfSign(int64_t from, int s) {
    int64_t lo = from;
    int64_t hi = from + kSignSearchMinutes;
    while (SignAtMinute(hi) == s) {  // never for the Moon's real motion; kept safe
        lo = hi;
        hi += kSignSearchMinutes;
    }
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        (SignAtMinute(mid) == s ? lo : hi) = mid;
    }
    return hi;
}

// The first minute of the run of sign s that holds `at`.
int64_t StartOfSign(int64_t at, int s) {
    int64_t hi = at;
    int64_t lo = at - kSignSearchMinutes;
    while (SignAtMinute(lo) == s) {
        hi = lo;
        lo -= kSignSearchMinutes;
    }
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        (SignAtMinute(mid) == s ? hi : lo) = mid;
    }
    return hi;
}

// The start of lunar day n of the lunation whose new moon is newMoon.
DateSerial LunarDayStart(DateSerial newMoon, int n) {
    return PlusDays(newMoon, n - 1);
}

constexpr const char* kPrepositional[12] = {
    "Овне",  "Тельце",    "Близнецах", "Раке",     "Льве",    "Деве",
    "Весах", "Скорпионе", "Стрельце",  "Козероге", "Водолее", "Рыбах",
};

}  // namespace

LunarDaySpan LunarDaySpanIn(Lunation lunation, DateSerial ut) {
    LunarDaySpan span;
    span.lunarDay = static_cast<int>(LunarDayFromAge(AgeIn(lunation, ut)));
    const DateSerial newMoon = EventOf(lunation, 0);
    const DateSerial nextNewMoon = EventOf(lunation + 1, 0);
    span.start = LunarDayStart(newMoon, span.lunarDay);
    const DateSerial nextStart = LunarDayStart(newMoon, span.lunarDay + 1);
    span.end = Before(nextStart, nextNewMoon) ? nextStart : nextNewMoon;
    return span;
}

LunarDaySpan LunarDaySpanOf(DateSerial ut) {
    return LunarDaySpanIn(LunationOf(ut), ut);
}

LunarDaySpan LunarDaySpanOf(DateSerial ut, const LunarDayRule& rule) {
    if (rule.kind == LunarDayRuleKind::Age) {
        return LunarDaySpanOf(ut);
    }
    return LunarDaysOf(LunationOf(ut), rule).SpanAt(ut);
}

std::string_view LunarDayRuleSetting(LunarDayRuleKind kind) {
    return kind == LunarDayRuleKind::Moonrise ? "от восхода Луны" : "от возраста Луны";
}

std::optional<LunarDayRuleKind> ParseLunarDayRuleSetting(std::string_view text) {
    for (const LunarDayRuleKind kind : {LunarDayRuleKind::Age, LunarDayRuleKind::Moonrise}) {
        if (text == LunarDayRuleSetting(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

LunationDays LunarDaysOf(Lunation lunation, const LunarDayRule& rule) {
    LunationDays days;
    days.lunation = lunation;
    const DateSerial newMoon = EventOf(lunation, 0);
    days.end = EventOf(lunation + 1, 0);
    days.starts.push_back(newMoon);
    if (rule.kind == LunarDayRuleKind::Age) {
        for (int n = 2; n <= 30; ++n) {
            const DateSerial t = LunarDayStart(newMoon, n);
            if (!Before(t, days.end)) {
                break;
            }
            days.starts.push_back(t);
        }
        return days;
    }
    for (const DateSerial rise : MoonrisesAt(rule.place, newMoon, days.end)) {
        if (days.starts.size() == 30) {
            break;
        }
        if (Before(newMoon, rise)) {  // a rise at the new moon itself begins no day
            days.starts.push_back(rise);
        }
    }
    return days;
}

int LunationDays::DayAt(DateSerial ut) const {
    const auto after =
        std::upper_bound(starts.begin(), starts.end(), ut,
                         [](DateSerial t, DateSerial start) { return Before(t, start); });
    return std::max(1, static_cast<int>(after - starts.begin()));
}

LunarDaySpan LunationDays::SpanAt(DateSerial ut) const {
    const int n = DayAt(ut);
    const auto i = static_cast<size_t>(n);
    return {n, starts[i - 1], i < starts.size() ? starts[i] : end};
}

const LunationDays& LunarDayCursor::DaysOf(Lunation lunation) {
    if (!days_ || days_->lunation != lunation) {
        days_ = LunarDaysOf(lunation, rule_);
    }
    return *days_;
}

int LunarDayCursor::LunarDayAt(DateSerial ut) {
    if (rule_.kind == LunarDayRuleKind::Age) {
        return static_cast<int>(LunarDayFromAge(cursor_.Age(ut)));
    }
    return DaysOf(cursor_.Locate(ut)).DayAt(ut);
}

LunarDaySpan LunarDayCursor::SpanAt(DateSerial ut) {
    const Lunation lunation = cursor_.Locate(ut);
    if (rule_.kind == LunarDayRuleKind::Age) {
        return LunarDaySpanIn(lunation, ut);
    }
    return DaysOf(lunation).SpanAt(ut);
}

SignSpan SignSpanOf(DateSerial ut) {
    const int64_t m = MinuteOf(ut);
    const int s = SignAtMinute(m);
    return {s, SerialOfMinute(StartOfSign(m, s)), SerialOfMinute(EndOfSign(m, s))};
}

std::vector<MoonEvent> MoonEventsBetween(DateSerial fromUt, DateSerial toUt,
                                         const MoonEventKinds& kinds, const LunarDayRule& rule) {
    std::vector<MoonEvent> events;
    if (!Before(fromUt, toUt)) {
        return events;
    }
    auto inRange = [&](DateSerial t) { return !Before(t, fromUt) && Before(t, toUt); };

    if (kinds.phases || kinds.lunarDays) {
        LunationCursor cursor;  // the lunation search without the host's event hook
        Lunation L = cursor.Locate(fromUt);
        for (DateSerial newMoon = EventOf(L, 0); Before(newMoon, toUt); ++L) {
            const DateSerial next = EventOf(L + 1, 0);
            if (kinds.phases) {
                for (const auto& [kind, quarter] :
                     {std::pair{MoonEventKind::NewMoon, Quarter{0}},
                      std::pair{MoonEventKind::FullMoon, Quarter{2}}}) {
                    const DateSerial t = EventOf(L, quarter);
                    if (inRange(t)) {
                        events.push_back({kind, t, 0});
                    }
                }
            }
            if (kinds.lunarDays && rule.kind == LunarDayRuleKind::Moonrise) {
                const LunationDays days = LunarDaysOf(L, rule);
                for (size_t i = 0; i < days.starts.size(); ++i) {
                    if (inRange(days.starts[i])) {
                        events.push_back(
                            {MoonEventKind::LunarDay, days.starts[i], static_cast<int>(i) + 1});
                    }
                }
            } else if (kinds.lunarDays) {
                for (int n = 1; n <= 30; ++n) {
                    const DateSerial t = LunarDayStart(newMoon, n);
                    if (!Before(t, next) || !Before(t, toUt)) {
                        break;
                    }
                    if (inRange(t)) {
                        events.push_back({MoonEventKind::LunarDay, t, n});
                    }
                }
            }
            newMoon = next;
        }
    }

    if (kinds.signs) {
        int64_t m = MinuteOf(fromUt);
        int s = SignAtMinute(m);
        // An entry exactly at the first minute of the range belongs to it.
        if (SignAtMinute(m - 1) != s && inRange(SerialOfMinute(m))) {
            events.push_back({MoonEventKind::Sign, SerialOfMinute(m), s});
        }
        for (;;) {
            m = EndOfSign(m, s);
            const DateSerial t = SerialOfMinute(m);
            if (!Before(t, toUt)) {
                break;
            }
            s = SignAtMinute(m);
            events.push_back({MoonEventKind::Sign, t, s});
        }
    }

    std::sort(events.begin(), events.end(), [](const MoonEvent& a, const MoonEvent& b) {
        return std::tuple(LinearTime(a.ut), static_cast<int>(a.kind)) <
               std::tuple(LinearTime(b.ut), static_cast<int>(b.kind));
    });
    return events;
}

std::string LunarDayName(int lunarDay) {
    return std::to_string(lunarDay) + "-й лунный день";
}

std::string SignPrepositional(int sign) {
    return sign >= 1 && sign <= 12 ? kPrepositional[sign - 1] : "";
}

std::string MoonInSignText(int sign) {
    // "во" before the consonant cluster of "Льве", "в" before every other sign.
    std::string text = sign == 5 ? "Луна во " : "Луна в ";
    text += SignPrepositional(sign);
    return text;
}

namespace {

std::string FromTo(DateSerial startUt, DateSerial endUt, const TimeConverter& conv) {
    return "с " + FormatDateMinute(conv.UTToLocal(startUt)) + " до " +
           FormatDateMinute(conv.UTToLocal(endUt));
}

}  // namespace

std::string LunarDaySpanText(const LunarDaySpan& span, const TimeConverter& conv) {
    return LunarDayName(span.lunarDay) + ": " + FromTo(span.start, span.end, conv);
}

std::string SignSpanText(const SignSpan& span, const TimeConverter& conv) {
    return MoonInSignText(span.sign) + ": " + FromTo(span.start, span.end, conv);
}

std::string DayChangesText(int year, int month, int day, const TimeConverter& conv,
                           const LunarDayRule& rule) {
    const DateSerial from = conv.LocalToUT(SerialFromCivil(year, month, day));
    const DateSerial to = conv.LocalToUT(SerialFromCivil(year, month, day + 1));
    std::string text;
    for (const MoonEvent& e : MoonEventsBetween(from, to, {false, true, true}, rule)) {
        if (!text.empty()) {
            text += '\n';
        }
        text += FormatDateMinute(conv.UTToLocal(e.ut)).substr(11);  // "10:42"
        text += " — ";
        text += e.kind == MoonEventKind::LunarDay ? LunarDayName(e.value) : MoonInSignText(e.value);
    }
    return text;
}

}  // namespace noctiva::core
