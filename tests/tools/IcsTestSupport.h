/*
 * Parses iCalendar text with libical into plain structs the tests can compare: the calendar's
 * PRODID and VERSION, the number of parse errors, and each VEVENT's UID, summary, description,
 * start and end in document order. A missing UID, summary or description becomes an empty string,
 * and each event is also tallied under the part of its UID before the first digit.
 */
#pragma once
// Reads an iCalendar text back with libical, for the tests of the export.

#include <libical/ical.h>

#include <map>
#include <string>
#include <vector>

namespace noctiva::tools {

struct ReadEvent {
    std::string uid;
    std::string summary;
    std::string description;
    bool hasDescription = false;
    icaltimetype start{};
    icaltimetype end{};
};

struct ReadCalendar {
    bool parsed = false;
    // What libical's parser found wrong (its X-LIC-ERROR properties).
    int errors = 0;
    std::string prodid;
    std::string version;
    std::vector<ReadEvent> events;
    // Events by the kind that begins their UID ("new-moon", "lunar-day", ...).
    std::map<std::string, int> counts;
};

inline ReadCalendar ReadIcs(const std::string& text) {
    ReadCalendar r;
    icalcomponent* cal = icalparser_parse_string(text.c_str());
    // Nothing parsed, or a top component other than VCALENDAR, gives a result with parsed false
    // and no events; a component that was returned is freed first.
    if (cal == nullptr || icalcomponent_isa(cal) != ICAL_VCALENDAR_COMPONENT) {
        if (cal != nullptr) {
            icalcomponent_free(cal);
        }
        return r;
    }
    r.parsed = true;
    r.errors = icalcomponent_count_errors(cal);
    if (icalproperty* p = icalcomponent_get_first_property(cal, ICAL_PRODID_PROPERTY)) {
        r.prodid = icalproperty_get_prodid(p);
    }
    if (icalproperty* p = icalcomponent_get_first_property(cal, ICAL_VERSION_PROPERTY)) {
        r.version = icalproperty_get_version(p);
    }
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
         e != nullptr; e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        ReadEvent ev;
        const char* uid = icalcomponent_get_uid(e);
        const char* summary = icalcomponent_get_summary(e);
        const char* description = icalcomponent_get_description(e);
        ev.uid = uid != nullptr ? uid : "";
        ev.summary = summary != nullptr ? summary : "";
        ev.description = description != nullptr ? description : "";
        // The description string is empty both when DESCRIPTION is absent and when it is empty, so
        // this flag is the only way to tell the two apart.
        ev.hasDescription = description != nullptr;
        ev.start = icalcomponent_get_dtstart(e);
        ev.end = icalcomponent_get_dtend(e);
        const size_t digit = ev.uid.find_first_of("0123456789");
        // The key stops one character before the first digit, which drops the dash before it:
        // "new-moon-20270102…" has its first digit at index 9, so the key is the first 8
        // characters, "new-moon". A UID with no digit counts under the empty key.
        ++r.counts[ev.uid.substr(0, digit == std::string::npos ? 0 : digit - 1)];
        r.events.push_back(ev);
    }
    icalcomponent_free(cal);
    return r;
}

}  // namespace noctiva::tools
