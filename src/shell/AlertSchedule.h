#pragma once
// When to announce the Moon's events and the day's note, and what to say.
// Plain logic over an injected list of events and the instants it is given:
// the timer that wakes the program and the clock are the caller's.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Eclipses.h"
#include "core/Place.h"
#include "core/TimeBase.h"

namespace noctiva::shell {

using core::DateSerial;

enum class AlertKind { NewMoon, FullMoon, LunarDay, Sign, Moonrise, DayStart, Eclipse, Apsis };

// Something that happens at an instant (Universal Time).
struct AlertEvent {
    AlertKind kind = AlertKind::NewMoon;
    DateSerial ut = 0;
    // The lunar day that begins, the sign entered; for an eclipse its kind
    // (EclipseAlertValue), for an apsis the distance in whole km, negative
    // for an apogee; 0 otherwise.
    int value = 0;
};

// An event and the instant it is announced at.
struct Alert {
    AlertEvent event;
    DateSerial dueUt = 0;
};

// Which events are announced, and how long before they happen.
struct AlertOptions {
    bool phases = true;
    bool lunarDays = false;
    bool signs = false;
    bool moonrises = false;
    bool dayNotes = true;   // the note of the day, at the start of each local day
    bool eclipses = false;  // as the part seen at the place begins
    bool apsides = false;   // perigees and apogees
    int leadMinutes = 0;    // 0, 15, 60 or 1440
};

// The lead times offered, in minutes.
inline constexpr int kAlertLeadMinutes[] = {0, 15, 60, 1440};

class AlertSchedule {
  public:
    // Every event of the enabled kinds from fromUt (included) to toUt
    // (excluded), in any order.
    using Source = std::function<std::vector<AlertEvent>(DateSerial fromUt, DateSerial toUt)>;

    // An alert whose moment passed longer ago than this (the computer slept)
    // is dropped.
    static constexpr double kLateLimitDays = 1.0 / 24;
    // How far ahead NextDue looks before it gives up.
    static constexpr double kHorizonDays = 40;

    AlertSchedule(Source source, int leadMinutes);

    // Nothing due before nowUt is announced (the program starts, or the
    // options changed).
    void Start(DateSerial nowUt);
    // The alerts due since the last call, at most kLateLimitDays old, each at
    // most once over the schedule's life, in time order; marks them announced.
    std::vector<Alert> TakeDue(DateSerial nowUt);
    // The next instant an alert falls due after nowUt; nothing when none
    // falls due within kHorizonDays.
    std::optional<DateSerial> NextDue(DateSerial nowUt) const;

  private:
    // The alerts due in (fromUt, toUt], in time order.
    std::vector<Alert> DueBetween(DateSerial fromUt, DateSerial toUt) const;
    DateSerial DueOf(const AlertEvent& e) const;

    Source source_;
    double leadDays_ = 0;
    DateSerial watermark_ = 0;  // alerts due up to here are done with
    // Announced events by kind, value and minute: an event computed again
    // from another starting point may differ by a fraction of a second.
    std::set<std::tuple<int, int, long long>> announced_;
};

// The events of the enabled kinds from the core's lists (the same that fill
// the calendar file): phases, lunar days and signs, moonrises at the place,
// and the start of every local day of the zone for the day's note.
AlertSchedule::Source CoreAlertSource(const AlertOptions& options, core::Place place,
                                      const core::ZoneSource& zone);

// An eclipse's kind as an alert's value: the kind's number, plus 10 for the Sun.
int EclipseAlertValue(bool solar, core::EclipseKind kind);

// "Луна входит во Льва в 14:23", "Новолуние в 03:05", "Восход Луны в 21:40",
// "6-й лунный день начинается в 10:42", "Частное лунное затмение видно с
// 04:22", "Перигей в 14:17, 363 285 км"; the time is local.
std::string AlertSummary(const AlertEvent& e, const core::TimeConverter& conv);
// The sign in the accusative, as after "входит в": "Овна", "Льва", "Деву".
std::string SignAccusative(int sign);

}  // namespace noctiva::shell
