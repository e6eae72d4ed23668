#pragma once
// The Moon in the user's own calendar: new and full moons, the start of
// every lunar day, every entry of the Moon into a sign and the user's notes
// as an iCalendar file (RFC 5545), written with libical. Used by the
// command-line tool and by the window's export alike.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/MoonSky.h"
#include "core/Spans.h"
#include "core/TimeBase.h"
#include "core/VoidOfCourse.h"

namespace noctiva::calendar {

// What the calendar holds; all four by default.
struct CalendarKinds {
    bool phases = true;     // new and full moons
    bool lunarDays = true;  // "5-й лунный день" at the start of each
    bool signs = true;      // "Луна в Водолее" at each entry
    bool notes = true;      // the notes, as all-day events
    bool any() const { return phases || lunarDays || signs || notes; }
};

// "phases,days,signs,notes" in any order and choice, at least one; nothing
// for an empty list, an empty item or an unknown word.
std::optional<CalendarKinds> ParseCalendarKinds(const std::string& text);

// The Moon at a place, beyond the four kinds: moonrises and moonsets, and
// how the lunar days are counted (by age, or from moonrise at the rule's
// place). By default neither: the calendar of the four kinds as it was.
struct CalendarSky {
    bool rises = false;  // "Восход Луны" and "Заход Луны" at the rule's place
    core::LunarDayRule rule;  // its place: where the Moon rises and sets
    // Each eclipse over the part of it seen at the rule's place (an instant
    // at its greatest phase when none is), every contact in its description.
    bool eclipses = false;
    bool apsides = false;  // "Перигей" and "Апогей" with the distance
    // With planets, one event per void-of-course Moon under the convention,
    // from its last aspect to the ingress, the convention named in its
    // description.
    const core::PlanetSky* voids = nullptr;
    core::VoidConvention convention = core::VoidConvention::Modern;
};

// The four kinds, "rises", "eclipses", "apsides" and "voc", joined by commas in any
// order and choice, at least one; nothing for an empty list, an empty item
// or an unknown word.
struct CalendarWhat {
    CalendarKinds kinds;
    bool rises = false;
    bool eclipses = false;
    bool apsides = false;
    bool voids = false;  // "voc"
};
std::optional<CalendarWhat> ParseCalendarWhat(const std::string& text);

// A note of one local date; text in UTF-8, line breaks CR LF or LF.
struct CalendarNote {
    int year = 0;
    int month = 0;
    int day = 0;
    std::string text;
};

// Local dates from `fromDate` to `toDate`, both included (serials at 00:00).
struct CalendarRequest {
    core::DateSerial fromDate = 0;
    core::DateSerial toDate = 0;
    CalendarKinds kinds;
};

// Told the share done (0 to 1) between chunks of the work; returning false
// stops the export.
using CalendarProgress = std::function<bool(double done)>;

// The moon events are instants in UTC, a start without an end; each event
// has a UID made of its kind and its instant (a note's of its date), so that
// a calendar that imports the file again updates its events instead of
// adding them twice. A note's line breaks become LF, the line break of
// iCalendar text; its other control characters but the tab (NUL, ESC, DEL,
// form feed and the rest) become spaces, in its summary and description
// alike, and bytes that are not UTF-8 become U+FFFD. A note of nothing but
// blanks gets the summary "Заметка" and no description, since a property
// may not be empty. Notes outside the dates are left out. Nothing when
// `progress` stopped the export. The local dates are read in `zone`; no host
// hook is called, so it may run on a worker thread.
std::optional<std::string> WriteCalendar(const CalendarRequest& request,
                                         const core::ZoneSource& zone,
                                         const std::vector<CalendarNote>& notes,
                                         const CalendarProgress& progress = {});
// The same with the Moon at a place: moonrises and moonsets when sky.rises,
// the lunar days counted by sky.rule. WriteCalendar is this with the default
// sky (and keeps its own name and type for the window's exporter).
std::optional<std::string> WriteMoonCalendar(const CalendarRequest& request,
                                             const core::ZoneSource& zone,
                                             const std::vector<CalendarNote>& notes,
                                             const CalendarProgress& progress,
                                             const CalendarSky& sky);

// The summary of a moon event: "Новолуние", "Полнолуние", "5-й лунный день",
// "Луна в Водолее".
std::string EventSummary(const core::MoonEvent& e);
// The description of a void's event: its last aspect and the convention,
// "последний аспект: трин Юпитеру\nЛуна без курса: современная (Солнце –
// Плутон)".
std::string VoidDescription(const core::VoidOfCourse& v, core::VoidConvention convention);
// "Восход Луны", "Заход Луны"; "" for a transit.
std::string RiseSummary(core::SkyEventKind kind);

}  // namespace noctiva::calendar
