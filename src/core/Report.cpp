/*
 * Builds what the window and the command-line tool show about the Moon: a full report for one
 * local instant, a 42-cell month grid, and a day-by-day date search. Each entry point wraps the
 * zone in a TimeConverter, turns local instants into Universal Time, and reads lunar day and sign
 * from lunation lookups. The grid keeps one LunarDayCursor and the search one LunarProbe across
 * all their dates, so a lunation's data is found once per run rather than once per date.
 * ComputeDayReport fills the astronomical fields first, then hands the void-of-course part to
 * ComputeDayVoids, which returns an empty result without planets.
 */
#include "core/Report.h"

#include <cmath>
#include <utility>

#include "core/DateText.h"

namespace noctiva::core {

int VisiblePercent(float illumination) {
    // Example: 50 gives 50.4, floored to 50; 99.3 gives 100.09, read as 100; 100 gives 100.8,
    // still 100.
    return static_cast<int>(std::floor(static_cast<double>(illumination) * 1.008));
}

std::string VisibilityText(float illumination) {
    return "Видимость Луны: " + std::to_string(VisiblePercent(illumination)) + " %";
}

std::array<std::string, 5> DescriptionPages(int lunarDay, int sign, PhaseClassCode phaseClass,
                                            DayQualityCode quality, RiseFallCode vn) {
    // Each number is padded to two digits, so lunar day 5 and sign 12 give "md_05.htm" and
    // "z_12.htm".
    return {"md_" + ZeroPad(lunarDay, 2) + ".htm", "z_" + ZeroPad(sign, 2) + ".htm",
            "f_" + ZeroPad(phaseClass, 2) + ".htm", "q_" + ZeroPad(quality, 2) + ".htm",
            "vn_" + ZeroPad(vn, 2) + ".htm"};
}

DayVoids ComputeDayVoids(DateSerial local, const TimeConverter& conv, const VoidChoice& voids) {
    DayVoids d;
    if (voids.planets == nullptr) {
        return d;
    }
    // ut only picks the void that holds the instant; the day's voids are looked up by the local
    // calendar date.
    const DateSerial ut = conv.LocalToUT(local);
    const CivilTime c = CivilFromSerial(local);
    d.voids = VoidsOfDay(*voids.planets, voids.convention, c.year, c.month, c.day, conv);
    for (const VoidOfCourse& v : d.voids) {
        // A single newline separates voids, and another separates each void's line from its
        // last-aspect line, so two voids give four lines.
        if (!d.text.empty()) {
            d.text += '\n';
        }
        d.text += VoidLine(v, conv);
        d.text += '\n';
        d.text += LastAspectLine(v);
        // The interval is half-open: an instant exactly at a void's end is not in it. If two voids
        // held the instant, the later one in the list would be kept.
        if (v.beginUt <= ut && ut < v.endUt) {
            d.now = v;
        }
    }
    d.tooltip = VoidTooltip(d.voids, voids.convention, conv);
    return d;
}

DayReport ComputeDayReport(DateSerial local, const ZoneSource& zone, const LunarDayRule& rule,
                           const VoidChoice& voids) {
    // The operations of Lunation.h given the lunation of the instant (and of
    // the instant a day earlier, for the events of the calendar day), each
    // searched once instead of once per value.
    const TimeConverter conv(zone);
    DayReport r;
    r.local = local;
    r.ut = conv.LocalToUT(local);
    const Lunation L = LunationOf(r.ut);
    r.age = AgeIn(L, r.ut);
    // The age rule reads the lunar day straight from the age; any other rule builds this
    // lunation's day starts and searches them.
    r.lunarDay = rule.kind == LunarDayRuleKind::Age ? static_cast<int>(LunarDayFromAge(r.age))
                                                    : LunarDaysOf(L, rule).DayAt(r.ut);
    r.phaseAngle = PhaseAngleOfAge(r.age);
    r.illumination = IlluminationOfAge(r.age);
    r.visibilityText = VisibilityText(r.illumination);

    r.waxWane = WaxWaneIn(L, r.ut);
    const DayPhase phase = DayPhaseOf(r.ut, r.waxWane, LunationOf(r.ut - 1));
    r.phaseClass = phase.phaseClass;
    r.phaseText = PhaseTextOf(phase, conv);

    // EventOf(L, 0) is the new moon that opens L, so it lies at or before ut. Full moons are
    // searched relative to ut in both directions, since the lunation's full moon may fall on
    // either side of it.
    r.prevNewMoon = conv.UTToLocal(EventOf(L, 0));
    r.nextNewMoon = conv.UTToLocal(NextEventIn(L, 0, r.ut));
    r.prevFullMoon = conv.UTToLocal(PreviousEventIn(L, 2, r.ut));
    r.nextFullMoon = conv.UTToLocal(NextEventIn(L, 2, r.ut));

    // The longitude is computed once; the sign and all three texts derive from the double, and
    // only the display keeps the float.
    const double longitude = MoonLongitude(r.ut);
    r.longitude = static_cast<float>(longitude);
    r.sign = SignOfLongitude(longitude);
    r.positionText = PositionTextOfLongitude(longitude);
    r.quality = DayQuality(r.sign);
    r.qualityText = DayQualityText(r.sign);
    r.vn = RisingOrFalling(r.sign);
    r.riseText = RiseText(r.sign);
    r.pages = DescriptionPages(r.lunarDay, r.sign, r.phaseClass, r.quality, r.vn);
    // Lines are joined by CR LF here, unlike the "\n" of the void text.
    r.trayTip = std::to_string(r.lunarDay) + " л/д\r\nВидимость " +
                std::to_string(VisiblePercent(r.illumination)) + "%\r\n" + r.positionText + "\r\n" +
                r.qualityText + "\r\n" + r.riseText;
    DayVoids dayVoids = ComputeDayVoids(local, conv, voids);
    r.voids = std::move(dayVoids.voids);
    r.voidText = std::move(dayVoids.text);
    r.voidTooltip = std::move(dayVoids.tooltip);
    r.voidNow = std::move(dayVoids.now);
    return r;
}

std::string MonthCell::MoonDaysText() const {
    // Cells without a day (day 0) show no text.
    if (day <= 0) {
        return "";
    }
    std::string text = moonDayAtStart > 0 ? std::to_string(moonDayAtStart) : "";
    const std::string second = moonDayAtEnd > 0 ? std::to_string(moonDayAtEnd) : "";
    // Equal values give one number; 12 at the start and 13 at the end give "12/13".
    if (second != text) {
        text += "/" + second;
    }
    return text;
}

std::vector<int> MonthCell::Signs() const {
    std::vector<int> signs;
    if (signAtStart > 0) {
        signs.push_back(signAtStart);
    }
    if (signAtEnd > 0 && signAtEnd != signAtStart) {
        signs.push_back(signAtEnd);
    }
    return signs;
}

int CellDayNumber(int cell, int firstWeekday, int daysInMonth) {
    // Example: with the 1st on Wednesday (3), cells 0 and 1 give 0, cell 2 gives 1, and in a
    // 31-day month cell 32 gives 31 and cells 33 to 41 give 0.
    if (cell + 1 < firstWeekday) {
        return 0;
    }
    const int n = cell + 2 - firstWeekday;
    return n > daysInMonth ? 0 : n;
}

LunarProbe::LunarProbe(const ZoneSource& zone, const LunarDayRule& rule)
    : run_(dynamic_cast<const SystemZone*>(&zone) != nullptr ? std::make_unique<SystemZoneRun>()
                                                             : nullptr),
      conv_(run_ ? static_cast<const ZoneSource&>(*run_) : zone),
      days_(rule) {}

LunarDayAndSign LunarProbe::At(DateSerial local) {
    const DateSerial ut = conv_.LocalToUT(local);
    return {days_.LunarDayAt(ut), MoonSign(ut)};
}

namespace {

// A day's cell: its lunar days and signs at 00:30 and 23:30 local time, the
// lunar day at a Universal Time instant as lunarDayAt gives it.
template <class LunarDayAt>
MonthCell MonthCellWith(int year, int month, int day, const TimeConverter& conv,
                        LunarDayAt lunarDayAt) {
    MonthCell cell;
    cell.day = day;
    if (day <= 0) {
        return cell;
    }
    // The two samples are local times converted to UT; a change before 00:30 or after 23:30 shows
    // no second value in the cell.
    const DateSerial early = conv.LocalToUT(SerialFromCivil(year, month, day, 0, 30));
    const DateSerial late = conv.LocalToUT(SerialFromCivil(year, month, day, 23, 30));
    cell.moonDayAtStart = lunarDayAt(early);
    cell.signAtStart = MoonSign(early);
    cell.moonDayAtEnd = lunarDayAt(late);
    cell.signAtEnd = MoonSign(late);
    return cell;
}

}  // namespace

MonthCell ComputeMonthCell(int year, int month, int day, const TimeConverter& conv,
                           LunationCursor& cursor) {
    return MonthCellWith(year, month, day, conv, [&cursor](DateSerial ut) {
        return static_cast<int>(LunarDayFromAge(cursor.Age(ut)));
    });
}

MonthCell ComputeMonthCell(int year, int month, int day, const TimeConverter& conv,
                           LunarDayCursor& cursor) {
    // Under the age rule, the lunation cursor alone gives the lunar day, and no list of day starts
    // is built.
    if (cursor.rule().kind == LunarDayRuleKind::Age) {
        return ComputeMonthCell(year, month, day, conv, cursor.lunations());
    }
    return MonthCellWith(year, month, day, conv,
                         [&cursor](DateSerial ut) { return cursor.LunarDayAt(ut); });
}

MonthGrid ComputeMonthGrid(int year, int month, const ZoneSource& zone, const LunarDayRule& rule) {
    const TimeConverter conv(zone);
    LunarDayCursor cursor(rule);
    MonthGrid grid;
    const int w = IsoWeekday(SerialFromCivil(year, month, 1));
    const int days = DaysInMonth(year, month);
    // 42 cells make six weeks of seven. Empty cells still pass through ComputeMonthCell, which
    // returns at once for day 0.
    for (int i = 0; i < 42; ++i) {
        const int n = CellDayNumber(i, w, days);
        if (n > 0 && grid.firstDayCell < 0) {
            grid.firstDayCell = i;
        }
        grid.cells[static_cast<size_t>(i)] = ComputeMonthCell(year, month, n, conv, cursor);
    }
    return grid;
}

bool SearchMatches(SearchMode mode, const LunarDayAndSign& v, int md1, int z1, int md2) {
    switch (mode) {
        case SearchMode::LunarDay:
            return v.lunarDay == md1;
        case SearchMode::Sign:
            return v.sign == z1;
        case SearchMode::LunarDayAndSign:
            return v.lunarDay == md1 && v.sign == z1;
        case SearchMode::PeriodAndSign:
            // The period is inclusive at both ends; with md1 greater than md2 nothing matches.
            return md1 <= v.lunarDay && v.lunarDay <= md2 && v.sign == z1;
    }
    return false;
}

DateSerial MaxSearchDate() {
    return SerialFromCivil(2100, 12, 31);
}

int SearchStepCount(DateSerial fromLocal) {
    // Rounding is half to even: a span of 12.5 days gives 12 steps, and 13.5 gives 14.
    return static_cast<int>(RoundHalfEven(MaxSearchDate() - fromLocal));
}

std::vector<DateSerial> FindDates(DateSerial fromLocal, SearchMode mode, int md1, int z1, int md2,
                                  const ZoneSource& zone, const LunarDayRule& rule) {
    // An empty callback and a default stop token make the search run to the last step.
    return FindDates(
        fromLocal, mode, md1, z1, md2, zone, [](const SearchStep&) {}, {}, rule);
}

std::vector<DateSerial> FindDates(DateSerial fromLocal, SearchMode mode, int md1, int z1, int md2,
                                  const ZoneSource& zone,
                                  const std::function<void(const SearchStep&)>& onStep,
                                  std::stop_token stop, const LunarDayRule& rule) {
    std::vector<DateSerial> found;
    LunarProbe probe(zone, rule);
    const int n = SearchStepCount(fromLocal);
    // Dates start at fromLocal + 1, so the selected day itself is never tested, and each tested
    // date keeps fromLocal's time of day. The stop request is checked before every date.
    for (int i = 1; i <= n && !stop.stop_requested(); ++i) {
        const DateSerial d = fromLocal + i;
        SearchStep step{i, n, std::nullopt};
        if (SearchMatches(mode, probe.At(d), md1, z1, md2)) {
            found.push_back(d);
            step.found = d;
        }
        onStep(step);
    }
    return found;
}

}  // namespace noctiva::core
