/*
 * Gathers what a day report, a month grid, an eclipse list and calendar events show about the
 * Moon, from the distance, apsis, eclipse and phase searches. Each entry point takes a local day
 * or month, turns its bounds into a half-open UT range with the TimeConverter, searches in UT, and
 * turns found instants back to local time to place them on a day or print them. The supermoon work
 * runs only when the rule is not Off, over the new and full moons found in the same range.
 */
#include "core/DaySky.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/DateText.h"
#include "core/Lunation.h"
#include "core/MoonSky.h"

namespace noctiva::core {

namespace {

// Quarter numbers as EventOf takes them: 0 the new moon, 2 the full moon.
constexpr Quarter kNewMoon = 0;
constexpr Quarter kFullMoon = 2;

struct PhaseAt {
    Quarter quarter = 0;
    DateSerial ut = 0;
};

// The new and full moons in [fromUt, toUt), in time order.
std::vector<PhaseAt> NewAndFullMoons(DateSerial fromUt, DateSerial toUt) {
    std::vector<PhaseAt> found;
    // One lunation is added on each side, since the lunation numbered at a bound need not be the
    // one whose phases fall inside. The range test below drops the extras.
    const Lunation first = LunationOf(fromUt) - 1;
    const Lunation last = LunationOf(toUt) + 1;
    for (Lunation l = first; l <= last; ++l) {
        for (const Quarter q : {kNewMoon, kFullMoon}) {
            const DateSerial ut = EventOf(l, q);
            // Instants equal to 0 are skipped, and only those inside the half-open range are kept.
            if (ut != 0 && ut >= fromUt && ut < toUt) {
                found.push_back({q, ut});
            }
        }
    }
    // Sorted by instant so callers get time order whatever order the lunation and quarter loops
    // yield.
    std::sort(found.begin(), found.end(),
              [](const PhaseAt& a, const PhaseAt& b) { return a.ut < b.ut; });
    return found;
}

// Local midnight of a local instant's date and of the next date, as UT.
std::pair<DateSerial, DateSerial> LocalDayAsUt(DateSerial local, const TimeConverter& conv) {
    // The time of day is dropped, and midnight of this date and of day + 1 is converted to UT
    // separately. Day + 1 is passed as is past a month's last day, as MonthDayMarks does with
    // month + 1.
    const CivilTime c = CivilFromSerial(local);
    return {conv.LocalToUT(SerialFromCivil(c.year, c.month, c.day)),
            conv.LocalToUT(SerialFromCivil(c.year, c.month, c.day + 1))};
}

std::string Lower(std::string text) {
    for (char& ch : text) {
        // Goes through unsigned char because std::tolower needs a non-negative value for each
        // byte.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return text;
}

}  // namespace

SupermoonRule SupermoonRuleOfSetting(const std::string& text) {
    const std::string t = Lower(text);
    if (t == "90%") {
        return SupermoonRule::NinetyPercent;
    }
    if (t == "360000") {
        return SupermoonRule::Under360000;
    }
    return SupermoonRule::Off;
}

// Gives the text SupermoonRuleOfSetting reads back to the same rule, with Off as "off".
const char* SupermoonSettingText(SupermoonRule rule) {
    switch (rule) {
        case SupermoonRule::NinetyPercent:
            return "90%";
        case SupermoonRule::Under360000:
            return "360000";
        default:
            return "off";
    }
}

std::string NearnessLine(MoonNearness nearness, int quarter, DateSerial phaseUt,
                         const TimeConverter& conv) {
    // Ordinary yields an empty string; ComputeDaySky and others call this only for the other two
    // cases.
    if (nearness == MoonNearness::Ordinary) {
        return {};
    }
    // Any quarter other than 2 is named a new moon. The clock time is local, converted from the UT
    // phase instant.
    return std::string(nearness == MoonNearness::Supermoon ? "Суперлуние: " : "Микролуние: ") +
           (quarter == kFullMoon ? "полнолуние " : "новолуние ") +
           SkyTimeText(conv.UTToLocal(phaseUt));
}

std::vector<std::string> DaySky::EventLines() const {
    // Builds a fresh vector on each call; the three stored lists stay unchanged.
    std::vector<std::string> lines = apsisLines;
    lines.insert(lines.end(), eclipseLines.begin(), eclipseLines.end());
    lines.insert(lines.end(), nearnessLines.begin(), nearnessLines.end());
    return lines;
}

DaySky ComputeDaySky(const Place& place, DateSerial local, const TimeConverter& conv,
                     SupermoonRule rule) {
    DaySky sky;
    sky.distanceKm = MoonDistanceKm(conv.LocalToUT(local));
    sky.distanceText = MoonDistanceText(sky.distanceKm);
    // The lists span the whole local date, not just the instant, so a report shows the day's
    // events whatever hour it is asked for.
    const auto [fromUt, toUt] = LocalDayAsUt(local, conv);
    sky.apsisLines = ApsisDayLines(fromUt, toUt, conv);
    sky.eclipseLines = EclipseDayLines(place, fromUt, toUt, conv);
    // supermoon stays empty under Off and starts false otherwise. It turns true if any phase of
    // the day is a supermoon; a micromoon adds a line but leaves it false.
    if (rule != SupermoonRule::Off) {
        sky.supermoon = false;
        for (const PhaseAt& p : NewAndFullMoons(fromUt, toUt)) {
            const MoonNearness n = NearnessAt(p.ut, rule);
            if (n == MoonNearness::Supermoon) {
                sky.supermoon = true;
            }
            if (n != MoonNearness::Ordinary) {
                sky.nearnessLines.push_back(NearnessLine(n, p.quarter, p.ut, conv));
            }
        }
    }
    return sky;
}

std::array<DayMark, 31> MonthDayMarks(int year, int month, const Place& place,
                                      const TimeConverter& conv, SupermoonRule rule) {
    // Value-initialised so indices past the month's last day keep None and Ordinary.
    std::array<DayMark, 31> marks{};
    const DateSerial first = SerialFromCivil(year, month, 1);
    // For December this is month 13, handed to SerialFromCivil unchanged.
    const DateSerial next = SerialFromCivil(year, month + 1, 1);
    const DateSerial fromUt = conv.LocalToUT(first);
    const DateSerial toUt = conv.LocalToUT(next);
    // The local day of month of a UT instant within the month; -1 outside it.
    const auto dayIndex = [&](DateSerial ut) {
        const CivilTime c = CivilFromSerial(conv.UTToLocal(ut));
        // The year and month check guards the array: an instant whose local date falls outside the
        // month gives -1 and is skipped.
        return c.year == year && c.month == month ? c.day - 1 : -1;
    };
    for (const Apsis& a : ApsidesBetween(fromUt, toUt)) {
        // If one local day held two apsides, the later one in time order would set the mark.
        if (const int i = dayIndex(a.ut); i >= 0) {
            marks[static_cast<size_t>(i)].apsis =
                a.perigee ? ApsisMark::Perigee : ApsisMark::Apogee;
        }
    }
    const auto markEclipse = [&](DateSerial peak, bool seen) {
        if (const int i = dayIndex(peak); i >= 0) {
            EclipseMark& m = marks[static_cast<size_t>(i)].eclipse;
            // Seen wins over NotSeen. A day with one seen and one unseen eclipse is marked Seen in
            // either order; a day with only unseen ones is marked NotSeen.
            m = seen || m == EclipseMark::Seen ? EclipseMark::Seen : EclipseMark::NotSeen;
        }
    };
    for (const LunarEclipse& e : LunarEclipsesBetween(fromUt, toUt)) {
        // A lunar eclipse counts as seen when the Moon is up for any part of its penumbral span at
        // the place.
        markEclipse(e.peak, LunarEclipseVisibleAt(e, place).has_value());
    }
    for (const SolarEclipse& e : SolarEclipsesBetween(fromUt, toUt)) {
        const auto local = SolarEclipseAt(e, place);
        // A solar eclipse counts as seen only when SolarEclipseAt finds it at the place and seen()
        // holds.
        markEclipse(e.peak, local && local->seen());
    }
    if (rule != SupermoonRule::Off) {
        for (const PhaseAt& p : NewAndFullMoons(fromUt, toUt)) {
            const MoonNearness n = NearnessAt(p.ut, rule);
            // Only non-Ordinary results are written, so an Ordinary phase never clears a mark
            // already set.
            if (const int i = dayIndex(p.ut); i >= 0 && n != MoonNearness::Ordinary) {
                marks[static_cast<size_t>(i)].nearness = n;
            }
        }
    }
    return marks;
}

std::vector<EclipseEntry> EclipseList(const Place& place, DateSerial fromUt, DateSerial toUt,
                                      const TimeConverter& conv) {
    std::vector<EclipseEntry> list;
    // The line of one eclipse is the day report's line, so that the two
    // read the same.
    const auto line = [&](DateSerial peak) {
        // The day lines for a two-minute window around the peak give just this eclipse's line. The
        // first line is used if more come back, and an empty text if none does.
        const std::vector<std::string> lines =
            EclipseDayLines(place, peak - 1.0 / 1440, peak + 1.0 / 1440, conv);
        return lines.empty() ? std::string() : lines.front();
    };
    const auto entry = [&](bool solar, EclipseKind kind, DateSerial peak, bool seen,
                           std::string name) {
        EclipseEntry e;
        e.solar = solar;
        e.kind = kind;
        e.peakUt = peak;
        e.localDate = DateOnly(conv.UTToLocal(peak));
        // Half a minute is added before the seconds are dropped, so the peak is rounded to the
        // nearest minute: 10:29:40 becomes 10:30.
        const CivilTime t = CivilFromSerial(conv.UTToLocal(peak) + 0.5 / 1440);
        e.localPeak = SerialFromCivil(t.year, t.month, t.day, t.hour, t.minute, 0);
        e.seen = seen;
        e.name = std::move(name);
        // The first ten characters of the minute text are the "DD.MM.YYYY" date.
        e.dateText = FormatDateMinute(e.localDate).substr(0, 10);
        // The line without the name it begins with.
        std::string text = line(peak);
        // rfind at 0 tests that the line starts with the name. The name and the colons and spaces
        // after it are cut, so "Полное лунное затмение: 09:57–13:14, ..." becomes "09:57–13:14,
        // ...". A line not starting with the name is kept whole.
        if (text.rfind(e.name, 0) == 0) {
            text.erase(0, e.name.size());
            const size_t start = text.find_first_not_of(": ");
            text.erase(0, start == std::string::npos ? text.size() : start);
        }
        e.timesText = std::move(text);
        list.push_back(std::move(e));
    };
    for (const LunarEclipse& e : LunarEclipsesBetween(fromUt, toUt)) {
        entry(false, e.kind, e.peak, LunarEclipseVisibleAt(e, place).has_value(),
              LunarEclipseName(e.kind));
    }
    for (const SolarEclipse& e : SolarEclipsesBetween(fromUt, toUt)) {
        const auto local = SolarEclipseAt(e, place);
        entry(true, e.kind, e.peak, local && local->seen(), SolarEclipseName(e.kind));
    }
    // Lunar entries are appended before solar ones, so this sort by worldwide peak is what puts
    // the list in time order.
    std::sort(list.begin(), list.end(),
              [](const EclipseEntry& a, const EclipseEntry& b) { return a.peakUt < b.peakUt; });
    return list;
}

namespace {

// The digit count goes to printf through %.*f: Fixed(1.01234, 3) gives "1.012", and Fixed(87.4, 0)
// gives "87".
std::string Fixed(double x, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, x);
    return text;
}

}  // namespace

std::vector<EclipseEvent> EclipseEvents(const Place& place, DateSerial fromUt, DateSerial toUt,
                                        const TimeConverter& conv) {
    std::vector<EclipseEvent> events;
    // Every time in a description is local, to the minute, with its date.
    const auto at = [&](DateSerial ut) { return FormatDateMinute(conv.UTToLocal(ut)); };
    for (const LunarEclipse& e : LunarEclipsesBetween(fromUt, toUt)) {
        EclipseEvent ev;
        ev.peakUt = e.peak;
        ev.seen = LunarEclipseVisibleAt(e, place);
        ev.summary = LunarEclipseName(e.kind);
        std::string& d = ev.description;
        // Contacts the eclipse lacks, such as the total phase of a partial eclipse, are left out
        // rather than printed empty.
        const auto contact = [&](const char* label, const std::optional<DateSerial>& t) {
            if (t) {
                d += std::string(label) + ": " + at(*t) + "\n";
            }
        };
        contact("Начало полутеневой фазы", e.penumbralBegin);
        contact("Начало частной фазы", e.partialBegin);
        contact("Начало полной фазы", e.totalBegin);
        d += "Наибольшая фаза: " + at(e.peak) + ", теневая фаза " + Fixed(e.umbralMagnitude, 3) +
             ", полутеневая " + Fixed(e.penumbralMagnitude, 3) + "\n";
        contact("Конец полной фазы", e.totalEnd);
        contact("Конец частной фазы", e.partialEnd);
        contact("Конец полутеневой фазы", e.penumbralEnd);
        // An empty seen span means the Moon stays below the horizon for the whole penumbral span.
        d += ev.seen ? "Видно здесь: с " + at(ev.seen->from) + " до " + at(ev.seen->to)
                     : std::string("Здесь не видно: Луна под горизонтом");
        events.push_back(std::move(ev));
    }
    for (const SolarEclipse& e : SolarEclipsesBetween(fromUt, toUt)) {
        EclipseEvent ev;
        ev.peakUt = e.peak;
        ev.summary = SolarEclipseName(e.kind);
        std::string& d = ev.description;
        d = "Наибольшая фаза на Земле: " + at(e.peak) + ", фаза " + Fixed(e.magnitude, 3) + "\n";
        const auto local = SolarEclipseAt(e, place);
        // Without a local eclipse the discs never overlap at the place, and seen stays empty.
        if (!local) {
            d += "Здесь не видно: тень Луны проходит стороной";
        } else {
            const auto moment = [&](const char* label, const EclipseMoment& m) {
                d += std::string(label) + ": " + at(m.ut) +
                     (m.belowHorizon ? " (Солнце под горизонтом)" : "") + "\n";
            };
            // The central phase takes its name from the local kind. Only a local total or annular
            // eclipse has central moments, so a partial one skips both lines.
            const bool total = local->kind == EclipseKind::Total;
            moment("Начало", local->begin);
            if (local->centralBegin) {
                moment(total ? "Начало полной фазы" : "Начало кольцеобразной фазы",
                       *local->centralBegin);
            }
            d += "Наибольшая фаза здесь: " + at(local->peak.ut) + ", фаза " +
                 Fixed(local->magnitude, 3) + ", закрыто " + Fixed(local->obscuration * 100, 0) +
                 " % диска\n";
            if (local->centralEnd) {
                moment(total ? "Конец полной фазы" : "Конец кольцеобразной фазы",
                       *local->centralEnd);
            }
            moment("Конец", local->end);
            // seen is the stretch with the Sun up between the local begin and end. When it is
            // empty, the Sun-below line is printed even though the discs overlap.
            ev.seen = local->visible;
            d += ev.seen ? "Видно здесь: с " + at(ev.seen->from) + " до " + at(ev.seen->to)
                         : std::string("Здесь не видно: Солнце под горизонтом");
        }
        events.push_back(std::move(ev));
    }
    // Lunar events come before solar ones in the loops, so this sort by worldwide peak gives time
    // order.
    std::sort(events.begin(), events.end(),
              [](const EclipseEvent& a, const EclipseEvent& b) { return a.peakUt < b.peakUt; });
    return events;
}

}  // namespace noctiva::core
