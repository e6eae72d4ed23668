/*
 * Finds the lunation of a Universal Time instant by correcting a mean-month estimate against the
 * new-moon instants of PhaseInstant, and derives everything else from that lunation and its phase
 * events: the age, phase angle, illumination, waxing or waning, the neighbouring new and full
 * moons, and the phase class of the calendar day. The plain forms call LunationOf and then the
 * matching "In" or "OfAge" form, so both give the same value. LunationCursor runs the same search
 * but keeps the bounding new moons, so each step to a neighbouring lunation costs one PhaseInstant
 * call.
 */
#include "core/Lunation.h"

#include <cmath>
#include <numbers>

#include "core/DateText.h"

namespace noctiva::core {

namespace {

// The lunation of an instant from the mean month, right or one too high as a
// rule; the search below corrects it. Both roundings take halves to even.
Lunation StartEstimate(DateSerial ut) {
    // Rounding, not flooring, can land one lunation too high: 20 days after the epoch gives 20 /
    // 29.53 ≈ 0.68, rounded to 1, and the search then steps back to 0.
    const double n = RoundHalfEven(ut - kLunationEpoch);
    return static_cast<Lunation>(RoundHalfEven(n / kSynodicMonth));
}

}  // namespace

Lunation LunationOf(DateSerial ut) {
    Lunation L = StartEstimate(ut);
    // The half-second offset lets an instant just before a new moon fall into the new lunation.
    const double b = SerialToJulianDay(ut) + kSearchOffset;
    for (;;) {
        const JulianDay f = PhaseInstant(L, 0);
        const JulianDay c = PhaseInstant(L + 1, 0);
        // Steps down while the lunation's new moon is after b and up while the next one is at or
        // before b; it stops once f ≤ b < c.
        if (f > b) {
            --L;
        } else if (c <= b) {
            ++L;
        } else {
            return L;
        }
    }
}

double AgeIn(Lunation lunation, DateSerial ut) {
    return SerialToJulianDay(ut) - PhaseInstant(lunation, 0);
}

double MoonAge(DateSerial ut) {
    return AgeIn(LunationOf(ut), ut);
}

float PhaseAngleOfAge(double ageDays) {
    return static_cast<float>(ageDays * 360 / kSynodicMonth);
}

float PhaseAngle(DateSerial ut) {
    return PhaseAngleOfAge(MoonAge(ut));
}

float IlluminationOfAge(double ageDays) {
    // The illuminated fraction (1 - cos i) / 2 with the phase angle i taken as
    // the age's share of a mean synodic month, in percent.
    return static_cast<float>((1 - std::cos(ageDays * 2 * std::numbers::pi / kSynodicMonth)) / 2 *
                              100);
}

float Illumination(DateSerial ut) {
    return IlluminationOfAge(MoonAge(ut));
}

double LunarDayFromAge(double age) {
    // Rounds up any fractional age: 3.2 gives 4 and 3.0 stays 3. A zero or slightly negative age
    // (the half second before a new moon) floors to 0 or -1 and is clamped to 1.
    double day = age > std::trunc(age) ? std::trunc(age) + 1 : std::floor(age);
    return day < 1 ? 1 : day;
}

WaxWaneCode WaxWaneIn(Lunation lunation, DateSerial ut) {
    if (!IsValidLunarDate(ut)) {
        return kWaxWaneNotAccepted;
    }
    const DateSerial full = EventOf(lunation, 2);
    const DateSerial last = EventOf(lunation, 3);
    // Waxing only before the lunation's own full moon.
    return (ut >= last || ut >= full) ? kWaning : kWaxing;
}

WaxWaneCode WaxWane(DateSerial ut) {
    // Checked before the search: an instant that is not accepted has no lunation.
    if (!IsValidLunarDate(ut)) {
        return kWaxWaneNotAccepted;
    }
    return WaxWaneIn(LunationOf(ut), ut);
}

DateSerial EventOf(Lunation lunation, Quarter quarter) {
    return JulianDayToSerial(PhaseInstant(lunation, quarter));
}

DateSerial NextEventIn(Lunation lunation, Quarter quarter, DateSerial ut) {
    const DateSerial r = EventOf(lunation, quarter);
    // When the lunation's event is not after ut, the same quarter of the following lunation is the
    // next one.
    return r > ut ? r : EventOf(lunation + 1, quarter);
}

DateSerial PreviousEventIn(Lunation lunation, Quarter quarter, DateSerial ut) {
    const DateSerial r = EventOf(lunation, quarter);
    return r < ut ? r : EventOf(lunation - 1, quarter);
}

DateSerial PreviousNewMoon(DateSerial ut) {
    return EventOf(LunationOf(ut), 0);
}

DateSerial NextNewMoon(DateSerial ut) {
    return NextEventIn(LunationOf(ut), 0, ut);
}

DateSerial NextFullMoon(DateSerial ut) {
    return NextEventIn(LunationOf(ut), 2, ut);
}

DateSerial PreviousFullMoonLocal(DateSerial ut, const ZoneSource& zone) {
    return UTToLocal(PreviousEventIn(LunationOf(ut), 2, ut), zone);
}

DateSerial DateOnly(DateSerial d) {
    const CivilTime c = CivilFromSerial(d);
    return SerialFromCivil(c.year, c.month, c.day);
}

DayPhase DayPhaseOf(DateSerial ut, WaxWaneCode waxWane, Lunation lunationOfDayBefore) {
    // The search starts a day earlier, so an event earlier on the same UT day than ut is still
    // found.
    const DateSerial dayBefore = ut - 1;
    const DateSerial day = DateOnly(ut);
    // A day without an event has the code of its waxing or waning.
    DayPhase phase{static_cast<PhaseClassCode>(waxWane), 0};
    const DateSerial full = NextEventIn(lunationOfDayBefore, 2, dayBefore);
    if (DateOnly(full) == day) {
        phase = {kFullMoonDay, full};
    }
    // Tested last, so a new moon on the day takes precedence over a full moon.
    const DateSerial fresh = NextEventIn(lunationOfDayBefore, 0, dayBefore);
    if (DateOnly(fresh) == day) {
        phase = {kNewMoonDay, fresh};
    }
    return phase;
}

DayPhase DayPhaseOf(DateSerial ut) {
    return DayPhaseOf(ut, WaxWane(ut), LunationOf(ut - 1));
}

std::string_view PhaseName(PhaseClassCode phaseClass) {
    switch (phaseClass) {
        case kWaxingDay:
            return "Растущая";
        case kWaningDay:
            return "Убывающая";
        case kFullMoonDay:
            return "Полнолуние";
        case kNewMoonDay:
            return "Новолуние";
        case kNoPhaseClass:
            break;
    }
    return "";
}

std::string PhaseTextOf(const DayPhase& phase, const TimeConverter& conv) {
    std::string text(PhaseName(phase.phaseClass));
    if (phase.phaseClass == kFullMoonDay || phase.phaseClass == kNewMoonDay) {
        // CR LF separates the name from the event's local date and time.
        text += "\r\n";
        text += FormatDateTime(conv.UTToLocal(phase.event));
    }
    return text;
}

PhaseClassCode PhaseClass(DateSerial ut) {
    return DayPhaseOf(ut).phaseClass;
}

std::string PhaseText(DateSerial ut, const ZoneSource& zone) {
    return PhaseTextOf(DayPhaseOf(ut), TimeConverter(zone));
}

Lunation LunationCursor::Locate(DateSerial ut) {
    const double b = SerialToJulianDay(ut) + kSearchOffset;
    // Only the first call uses the estimate; later calls walk from the kept bounds.
    if (!valid_) {
        lunation_ = StartEstimate(ut);
        start_ = PhaseInstant(lunation_, 0);
        end_ = PhaseInstant(lunation_ + 1, 0);
        valid_ = true;
    }
    while (start_ > b) {
        --lunation_;
        // Moving down one lunation, the old start becomes the new end, so only the new start is
        // computed.
        end_ = start_;
        start_ = PhaseInstant(lunation_, 0);
    }
    while (end_ <= b) {
        ++lunation_;
        start_ = end_;
        end_ = PhaseInstant(lunation_ + 1, 0);
    }
    return lunation_;
}

double LunationCursor::Age(DateSerial ut) {
    Locate(ut);
    // start_ is the new moon that Locate left for this instant, which gives the same value as
    // AgeIn.
    return SerialToJulianDay(ut) - start_;
}

}  // namespace noctiva::core
