/*
 * Turns Moon events into timed alerts and picks out the ones due at each check. A source function,
 * built by CoreAlertSource from the options, place and time zone, lists events in a UT span.
 * DueBetween moves each event earlier by the lead (day starts excepted) and keeps those due in the
 * window. TakeDue is called repeatedly with the current time: it advances a watermark set by Start
 * and remembers announced events, so each is handed out once. AlertSummary writes the Russian text
 * of an alert, decoding the packed values of eclipses and apsides.
 */
#include "shell/AlertSchedule.h"

#include <algorithm>
#include <cmath>

#include "core/Apsides.h"
#include "core/MoonSky.h"
#include "core/Spans.h"

namespace noctiva::shell {

namespace {

// One minute as a fraction of a day; DateSerial counts days.
constexpr double kMinute = 1.0 / 1440;

long long MinuteOf(DateSerial ut) {
    return std::llround(ut / kMinute);
}

// "14:23", the local time rounded to the minute.
std::string ClockText(DateSerial local) {
    const long long minutes = MinuteOf(local);
    // Keeps the minute of day in 0..1439 even for negative serials: -1 minute gives ((-1 % 1440) +
    // 1440) % 1440 = 1439, i.e. "23:59".
    const long long ofDay = ((minutes % 1440) + 1440) % 1440;
    char text[8];
    std::snprintf(text, sizeof text, "%02lld:%02lld", ofDay / 60, ofDay % 60);
    return text;
}

}  // namespace

AlertSchedule::AlertSchedule(Source source, int leadMinutes)
    : source_(std::move(source)), leadDays_(std::max(0, leadMinutes) * kMinute) {}

DateSerial AlertSchedule::DueOf(const AlertEvent& e) const {
    // The day's note is announced as the day begins, whatever the lead.
    return e.kind == AlertKind::DayStart ? e.ut : e.ut - leadDays_;
}

void AlertSchedule::Start(DateSerial nowUt) {
    watermark_ = nowUt;
}

// The window is open at fromUt and closed at toUt, so back-to-back windows never share an alert.
std::vector<Alert> AlertSchedule::DueBetween(DateSerial fromUt, DateSerial toUt) const {
    std::vector<Alert> due;
    if (!(toUt > fromUt)) {
        return due;
    }
    // The events due in the window happen up to the lead later.
    for (const AlertEvent& e : source_(fromUt, toUt + leadDays_ + kMinute)) {
        const DateSerial at = DueOf(e);
        if (at > fromUt && at <= toUt) {
            due.push_back({e, at});
        }
    }
    // Stable, so alerts due at the same moment keep the source's order.
    std::stable_sort(due.begin(), due.end(),
                     [](const Alert& a, const Alert& b) { return a.dueUt < b.dueUt; });
    return due;
}

std::vector<Alert> AlertSchedule::TakeDue(DateSerial nowUt) {
    // A clock set back leaves the mark where it was: nothing twice.
    const DateSerial from = std::max(watermark_, nowUt - kLateLimitDays);
    std::vector<Alert> taken;
    for (const Alert& a : DueBetween(from, nowUt)) {
        // An event is known by its kind, value and minute, so a source that reports it again with
        // a slightly different time still counts it once.
        const auto id =
            std::make_tuple(static_cast<int>(a.event.kind), a.event.value, MinuteOf(a.event.ut));
        if (announced_.insert(id).second) {
            taken.push_back(a);
        }
    }
    watermark_ = std::max(watermark_, nowUt);
    // The announced ones older than the window can never come up again.
    const long long oldest = MinuteOf(watermark_ - kLateLimitDays - leadDays_ - 1);
    std::erase_if(announced_, [oldest](const auto& id) { return std::get<2>(id) < oldest; });
    return taken;
}

std::optional<DateSerial> AlertSchedule::NextDue(DateSerial nowUt) const {
    // Lunar days and signs change every two or three days, phases every
    // fortnight: look a few days ahead first, then further.
    constexpr double kStep = 4;
    // Windows of 4 days follow each other with no gap and are tried in order, so the first
    // non-empty one holds the earliest alert; none within kHorizonDays gives nullopt.
    for (double ahead = 0; ahead < kHorizonDays; ahead += kStep) {
        const std::vector<Alert> due = DueBetween(nowUt + ahead, nowUt + ahead + kStep);
        if (!due.empty()) {
            return due.front().dueUt;
        }
    }
    return std::nullopt;
}

AlertSchedule::Source CoreAlertSource(const AlertOptions& options, core::Place place,
                                      const core::ZoneSource& zone) {
    // The zone is held by reference and must outlive the returned source.
    return [options, place = std::move(place), &zone](DateSerial fromUt, DateSerial toUt) {
        std::vector<AlertEvent> events;
        if (options.phases || options.lunarDays || options.signs) {
            const core::MoonEventKinds kinds{options.phases, options.lunarDays, options.signs};
            for (const core::MoonEvent& e : core::MoonEventsBetween(fromUt, toUt, kinds)) {
                // Sign is the default; its case leaves it unchanged.
                AlertKind kind = AlertKind::Sign;
                switch (e.kind) {
                    case core::MoonEventKind::NewMoon:
                        kind = AlertKind::NewMoon;
                        break;
                    case core::MoonEventKind::FullMoon:
                        kind = AlertKind::FullMoon;
                        break;
                    case core::MoonEventKind::LunarDay:
                        kind = AlertKind::LunarDay;
                        break;
                    case core::MoonEventKind::Sign:
                        break;
                }
                events.push_back({kind, e.ut, e.value});
            }
        }
        if (options.moonrises) {
            for (const DateSerial ut : core::MoonrisesAt(place, fromUt, toUt)) {
                events.push_back({AlertKind::Moonrise, ut, 0});
            }
        }
        if (options.eclipses) {
            // Those seen here, as the part seen begins: it lies within a few
            // hours of the greatest eclipse.
            const DateSerial peaksFrom = fromUt - 0.5;
            const DateSerial peaksTo = toUt + 0.5;
            const auto seen = [&](bool solar, core::EclipseKind kind,
                                  const std::optional<core::TimeSpan>& span) {
                // Only an eclipse whose visible part starts inside [fromUt, toUt) becomes an
                // event, at that start.
                if (span && span->from >= fromUt && span->from < toUt) {
                    events.push_back(
                        {AlertKind::Eclipse, span->from, EclipseAlertValue(solar, kind)});
                }
            };
            for (const core::LunarEclipse& e : core::LunarEclipsesBetween(peaksFrom, peaksTo)) {
                seen(false, e.kind, core::LunarEclipseVisibleAt(e, place));
            }
            for (const core::SolarEclipse& e : core::SolarEclipsesBetween(peaksFrom, peaksTo)) {
                const auto local = core::SolarEclipseAt(e, place);
                seen(true, e.kind, local ? local->visible : std::nullopt);
            }
        }
        if (options.apsides) {
            for (const core::Apsis& a : core::ApsidesBetween(fromUt, toUt)) {
                const int km = static_cast<int>(std::lround(a.distanceKm));
                // The sign carries which apsis it is: 356400 km at perigee is stored as 356400, at
                // apogee as -356400.
                events.push_back({AlertKind::Apsis, a.ut, a.perigee ? km : -km});
            }
        }
        if (options.dayNotes) {
            const core::TimeConverter conv(zone);
            // Local midnights from the day of fromUt on.
            DateSerial day = std::floor(conv.UTToLocal(fromUt));
            // Midnights are walked in local time and each is converted to UT, so zone offset
            // changes are respected.
            for (;; day += 1) {
                const DateSerial ut = conv.LocalToUT(day);
                if (ut >= toUt) {
                    break;
                }
                // The first midnight, the one that begins fromUt's local day, is usually before
                // fromUt and is skipped.
                if (ut >= fromUt) {
                    events.push_back({AlertKind::DayStart, ut, 0});
                }
            }
        }
        return events;
    };
}

std::string SignAccusative(int sign) {
    static const char* const kNames[] = {"Овна",     "Тельца",   "Близнецов", "Рака",
                                         "Льва",     "Деву",     "Весы",      "Скорпиона",
                                         "Стрельца", "Козерога", "Водолея",   "Рыб"};
    // Signs outside 1..12 give an empty name.
    return sign >= 1 && sign <= 12 ? kNames[sign - 1] : std::string();
}

std::string AlertSummary(const AlertEvent& e, const core::TimeConverter& conv) {
    const std::string at = " в " + ClockText(conv.UTToLocal(e.ut));
    switch (e.kind) {
        case AlertKind::NewMoon:
            return "Новолуние" + at;
        case AlertKind::FullMoon:
            return "Полнолуние" + at;
        case AlertKind::LunarDay:
            return core::LunarDayName(e.value) + " начинается" + at;
        case AlertKind::Sign:
            // "во Льва": "в" takes an "о" before the cluster "Лв".
            return std::string("Луна входит ") + (e.value == 5 ? "во " : "в ") +
                   SignAccusative(e.value) + at;
        case AlertKind::Moonrise:
            return "Восход Луны" + at;
        case AlertKind::Eclipse: {
            // Reverses EclipseAlertValue: a value of 12 is a solar eclipse of kind 2, and 2 is a
            // lunar one of the same kind.
            const auto kind = static_cast<core::EclipseKind>(e.value % 10);
            return (e.value >= 10 ? core::SolarEclipseName(kind) : core::LunarEclipseName(kind)) +
                   " видно с " + ClockText(conv.UTToLocal(e.ut));
        }
        case AlertKind::Apsis:
            return (e.value >= 0 ? "Перигей" : "Апогей") + at + ", " +
                   core::KilometresText(std::abs(e.value));
        case AlertKind::DayStart:
            // A day start has no text of its own and gets the empty string.
            break;
    }
    return {};
}

int EclipseAlertValue(bool solar, core::EclipseKind kind) {
    return static_cast<int>(kind) + (solar ? 10 : 0);
}

}  // namespace noctiva::shell
