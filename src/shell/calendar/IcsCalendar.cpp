/*
 * Writes an iCalendar text of moon events, notes, rises and sets, eclipses, apsides and
 * void-of-course spans for a range of local dates. The text is built in order: Writer::Begin emits
 * the calendar header without its END line, then notes, then chunked instants, then spans, and End
 * closes the calendar. Every event is built as a libical component, serialised, and appended, and
 * every summary and description passes through CalendarText first. The progress callback, called
 * after each chunk of kChunkDays, can stop the work, in which case no text is returned.
 * ParseCalendarKinds and ParseCalendarWhat turn comma-separated words into the request flags.
 */
#include "shell/calendar/IcsCalendar.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "core/DaySky.h"
#include "core/Lunation.h"
#include "core/ZoneCheck.h"

namespace noctiva::calendar {

namespace core = noctiva::core;

namespace {

// The moon events are computed and written in chunks of this many days, so
// that progress is told and a stop is heard every few milliseconds.
constexpr double kChunkDays = 91;

// Ends every UID. The part before it depends only on the kind and the instant, or on the date for
// a note, so the same event written twice gets the same UID.
constexpr const char* kUidDomain = "@noctiva.moon";

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// libical's text of a component, complete with its END line.
std::string Serialize(icalcomponent* c) {
    // The _r variant hands back a buffer the caller owns, hence the copy into a std::string and
    // the icalmemory_free_buffer right after it.
    char* text = icalcomponent_as_ical_string_r(c);
    if (text == nullptr) {
        throw std::runtime_error("libical could not write an event");
    }
    std::string s(text);
    icalmemory_free_buffer(text);
    return s;
}

// Setting the zone to UTC makes the time come out with a trailing Z, not as a floating local time.
icaltimetype UtcTime(core::DateSerial ut) {
    const core::CivilTime c = core::CivilFromSerial(ut);
    icaltimetype t = icaltime_null_time();
    t.year = c.year;
    t.month = c.month;
    t.day = c.day;
    t.hour = c.hour;
    t.minute = c.minute;
    t.second = c.second;
    t.is_date = 0;
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

icaltimetype DateOf(int year, int month, int day) {
    // Starting from icaltime_null_date marks the value as a date, so DTSTART and DTEND of a note
    // carry no time of day.
    icaltimetype t = icaltime_null_date();
    t.year = year;
    t.month = month;
    t.day = day;
    return t;
}

// "20270107T204500Z"
std::string UtcStamp(core::DateSerial ut) {
    const core::CivilTime c = core::CivilFromSerial(ut);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return buf;
}

const char* KindWord(core::MoonEventKind kind) {
    switch (kind) {
        case core::MoonEventKind::NewMoon:
            return "new-moon";
        case core::MoonEventKind::FullMoon:
            return "full-moon";
        case core::MoonEventKind::LunarDay:
            return "lunar-day";
        case core::MoonEventKind::Sign:
            return "sign";
    }
    // Reached only for a kind value outside the four cases.
    return "event";
}

// U+FFFD written out as its three UTF-8 bytes.
constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

// Text as an iCalendar TEXT value may hold it, one rule for every summary
// and description: CR LF and CR become LF, the line break of iCalendar text;
// the tab stays; every other control character (U+0000 to U+001F, U+007F,
// U+0080 to U+009F, NUL included) becomes a space; a byte that is not UTF-8
// becomes U+FFFD.
std::string CalendarText(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = core::Utf8Length(text.substr(i));
        // A zero length from Utf8Length is taken as a byte that starts no valid sequence. It is
        // replaced on its own, and the scan goes on at the next byte, so one bad byte costs one
        // U+FFFD.
        if (n == 0) {
            s += kReplacement;
            ++i;
            continue;
        }
        if (c == '\r') {
            s += '\n';
            // A CR LF pair is consumed as one break, so "a\r\nb" becomes "a\nb" and not two
            // breaks. A lone CR also becomes one LF.
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        // U+0080 to U+009F are the two-byte sequences C2 80 to C2 9F. The second byte is read only
        // when the first is C2, which Utf8Length has already counted as part of a sequence.
        const bool c1 = c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
        if ((n == 1 && (c < 0x20 || c == 0x7f) && c != '\t' && c != '\n') || c1) {
            s += ' ';
        } else {
            s.append(text.substr(i, n));
        }
        i += n;
    }
    return s;
}

bool IsBlank(std::string_view text) {
    // An empty text counts as blank. After CalendarText, space, tab and LF are the only blanks
    // left, because CR and the other controls have already been turned into LF or spaces.
    return text.find_first_not_of(" \t\n") == std::string_view::npos;
}

// The first line of a note that holds more than blanks, for the summary;
// "Заметка" when there is none.
std::string FirstLine(const std::string& lfText) {
    size_t begin = 0;
    // Using <= lets the last line be examined even when it is empty after a final LF. The loop
    // stops once begin passes the end.
    while (begin <= lfText.size()) {
        size_t end = lfText.find('\n', begin);
        if (end == std::string::npos) {
            end = lfText.size();
        }
        const std::string line = lfText.substr(begin, end - begin);
        // A line of only spaces and tabs is skipped. The line returned keeps its leading blanks.
        if (line.find_first_not_of(" \t") != std::string::npos) {
            return line;
        }
        begin = end + 1;
    }
    return "Заметка";
}

class Writer {
  public:
    // One DTSTAMP, the moment the writer was made in UTC, is shared by every event it writes.
    Writer()
        : stamp_(icaltime_from_timet_with_zone(std::time(nullptr), 0,
                                               icaltimezone_get_utc_timezone())) {}

    // The calendar's own lines; its END line is kept for End.
    void Begin(std::string& out) {
        const Component cal(icalcomponent_new_vcalendar());
        icalcomponent_add_property(
            cal.get(),
            icalproperty_new_prodid("-//Tarvel Programming//Noctiva " NOCTIVA_VERSION "//RU"));
        icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
        // A calendar with no components serialises to its own lines followed by END:VCALENDAR.
        // Cutting at the last such line lets events go in between, and End appends the cut tail
        // afterwards.
        std::string text = Serialize(cal.get());
        const size_t end = text.rfind("END:VCALENDAR");
        if (end == std::string::npos) {
            throw std::runtime_error("libical wrote no calendar");
        }
        end_ = text.substr(end);
        text.resize(end);
        out += text;
    }

    void End(std::string& out) const { out += end_; }

    void Event(const core::MoonEvent& e, std::string& out) const {
        Instant(KindWord(e.kind), e.ut, EventSummary(e), out);
    }

    // An event at an instant, without an end.
    void Instant(const char* kindWord, core::DateSerial ut, const std::string& summary,
                 std::string& out) const {
        const Component ev(icalcomponent_new_vevent());
        const std::string uid = std::string(kindWord) + "-" + UtcStamp(ut) + kUidDomain;
        icalcomponent_add_property(ev.get(), icalproperty_new_uid(uid.c_str()));
        icalcomponent_add_property(ev.get(), icalproperty_new_dtstamp(stamp_));
        // An instant: without an end, an event of a date and time ends when
        // it starts (an end equal to the start is not allowed).
        icalcomponent_add_property(ev.get(), icalproperty_new_dtstart(UtcTime(ut)));
        icalcomponent_add_property(ev.get(),
                                   icalproperty_new_summary(CalendarText(summary).c_str()));
        // TRANSPARENT marks every written event as not taking up busy time.
        icalcomponent_add_property(ev.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        out += Serialize(ev.get());
    }

    // An event from one instant to another, with a description.
    void Span(const char* kindWord, core::DateSerial uidUt, core::DateSerial fromUt,
              core::DateSerial toUt, const std::string& summary, const std::string& description,
              std::string& out) const {
        const Component ev(icalcomponent_new_vevent());
        const std::string uid = std::string(kindWord) + "-" + UtcStamp(uidUt) + kUidDomain;
        icalcomponent_add_property(ev.get(), icalproperty_new_uid(uid.c_str()));
        icalcomponent_add_property(ev.get(), icalproperty_new_dtstamp(stamp_));
        icalcomponent_add_property(ev.get(), icalproperty_new_dtstart(UtcTime(fromUt)));
        // An end equal to the start is not allowed: such an event is an instant.
        if (toUt > fromUt) {
            icalcomponent_add_property(ev.get(), icalproperty_new_dtend(UtcTime(toUt)));
        }
        icalcomponent_add_property(ev.get(),
                                   icalproperty_new_summary(CalendarText(summary).c_str()));
        icalcomponent_add_property(ev.get(),
                                   icalproperty_new_description(CalendarText(description).c_str()));
        icalcomponent_add_property(ev.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        out += Serialize(ev.get());
    }

    void Note(const CalendarNote& n, std::string& out) const {
        const Component ev(icalcomponent_new_vevent());
        char uid[64];
        std::snprintf(uid, sizeof uid, "note-%04d%02d%02d%s", n.year, n.month, n.day, kUidDomain);
        icalcomponent_add_property(ev.get(), icalproperty_new_uid(uid));
        icalcomponent_add_property(ev.get(), icalproperty_new_dtstamp(stamp_));
        icalcomponent_add_property(ev.get(),
                                   icalproperty_new_dtstart(DateOf(n.year, n.month, n.day)));
        // Day + 1 goes through a serial and back, so that the next day's civil date comes from
        // CivilFromSerial rather than being built by hand. The DTEND date is exclusive, which
        // makes the note a one-day event.
        const core::CivilTime next =
            core::CivilFromSerial(core::SerialFromCivil(n.year, n.month, n.day + 1));
        icalcomponent_add_property(ev.get(),
                                   icalproperty_new_dtend(DateOf(next.year, next.month, next.day)));
        const std::string text = CalendarText(n.text);
        icalcomponent_add_property(ev.get(), icalproperty_new_summary(FirstLine(text).c_str()));
        // A property without a value is not iCalendar: a note of nothing but
        // blanks is its summary alone.
        if (!IsBlank(text)) {
            icalcomponent_add_property(ev.get(), icalproperty_new_description(text.c_str()));
        }
        icalcomponent_add_property(ev.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        out += Serialize(ev.get());
    }

  private:
    icaltimetype stamp_;
    std::string end_;
};

}  // namespace

std::optional<CalendarKinds> ParseCalendarKinds(const std::string& text) {
    // Every word must be one of the four known ones. An empty text, an empty word between commas,
    // or any other word makes the whole parse fail. Repeated words are accepted.
    CalendarKinds k{false, false, false, false};
    size_t begin = 0;
    for (;;) {
        const size_t comma = text.find(',', begin);
        const std::string word =
            text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        if (word == "phases") {
            k.phases = true;
        } else if (word == "days") {
            k.lunarDays = true;
        } else if (word == "signs") {
            k.signs = true;
        } else if (word == "notes") {
            k.notes = true;
        } else {
            return std::nullopt;
        }
        if (comma == std::string::npos) {
            return k;
        }
        begin = comma + 1;
    }
}

std::string EventSummary(const core::MoonEvent& e) {
    switch (e.kind) {
        case core::MoonEventKind::NewMoon:
            return std::string(core::PhaseName(core::kNewMoonDay));
        case core::MoonEventKind::FullMoon:
            return std::string(core::PhaseName(core::kFullMoonDay));
        case core::MoonEventKind::LunarDay:
            return core::LunarDayName(e.value);
        case core::MoonEventKind::Sign:
            return core::MoonInSignText(e.value);
    }
    return {};
}

std::optional<CalendarWhat> ParseCalendarWhat(const std::string& text) {
    // Any word that is not rises, eclipses, apsides or voc is collected into rest and judged by
    // ParseCalendarKinds, so an unknown word fails the parse there. Text made only of these four
    // words leaves all four kinds false.
    CalendarWhat what{{false, false, false, false}, false, false, false, false};
    std::string rest;  // the words of the four kinds
    size_t begin = 0;
    for (;;) {
        const size_t comma = text.find(',', begin);
        const std::string word =
            text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        if (word.empty()) {
            return std::nullopt;
        }
        if (word == "rises") {
            what.rises = true;
        } else if (word == "eclipses") {
            what.eclipses = true;
        } else if (word == "apsides") {
            what.apsides = true;
        } else if (word == "voc") {
            what.voids = true;
        } else {
            rest += (rest.empty() ? "" : ",") + word;
        }
        if (comma == std::string::npos) {
            break;
        }
        begin = comma + 1;
    }
    if (!rest.empty()) {
        const auto kinds = ParseCalendarKinds(rest);
        if (!kinds) {
            return std::nullopt;
        }
        what.kinds = *kinds;
    }
    return what;
}

std::string VoidDescription(const core::VoidOfCourse& v, core::VoidConvention convention) {
    std::string text = core::LastAspectLine(v);
    text += "\nЛуна без курса: ";
    text += core::ConventionText(convention);
    return text;
}

std::string RiseSummary(core::SkyEventKind kind) {
    switch (kind) {
        case core::SkyEventKind::Rise:
            return "Восход Луны";
        case core::SkyEventKind::Set:
            return "Заход Луны";
        case core::SkyEventKind::Transit:
            break;
    }
    // A transit has no summary. WriteMoonCalendar drops transits before asking for one.
    return {};
}

std::optional<std::string> WriteCalendar(const CalendarRequest& request,
                                         const core::ZoneSource& zone,
                                         const std::vector<CalendarNote>& notes,
                                         const CalendarProgress& progress) {
    // An empty CalendarSky, so only the four kinds of the request are written.
    return WriteMoonCalendar(request, zone, notes, progress, {});
}

std::optional<std::string> WriteMoonCalendar(const CalendarRequest& request,
                                             const core::ZoneSource& zone,
                                             const std::vector<CalendarNote>& notes,
                                             const CalendarProgress& progress,
                                             const CalendarSky& sky) {
    Writer writer;
    std::string out;
    writer.Begin(out);

    const core::CivilTime first = core::CivilFromSerial(request.fromDate);
    const core::CivilTime last = core::CivilFromSerial(request.toDate);
    if (request.kinds.notes) {
        // The key packs a date as one integer that sorts like the date. Month 3, day 5 of year y
        // gives y*10000 + 305, so lo and hi bound the request inclusively.
        const auto key = [](int y, int m, int d) { return (y * 100 + m) * 100 + d; };
        const int lo = key(first.year, first.month, first.day);
        const int hi = key(last.year, last.month, last.day);
        for (const CalendarNote& n : notes) {
            const int k = key(n.year, n.month, n.day);
            // Notes with empty text are skipped entirely. Blank but non-empty notes are still
            // written, with their summary alone.
            if (k >= lo && k <= hi && !n.text.empty()) {
                writer.Note(n, out);
            }
        }
    }

    const core::MoonEventKinds kinds{request.kinds.phases, request.kinds.lunarDays,
                                     request.kinds.signs};
    if (kinds.phases || kinds.lunarDays || kinds.signs || sky.rises) {
        const core::TimeConverter conv(zone);
        const double from = core::LinearTime(conv.LocalToUT(request.fromDate));
        // The range runs to the start of the local day after the last date, so the whole last day
        // is covered, converted to UT.
        const double to = core::LinearTime(
            conv.LocalToUT(core::SerialFromCivil(last.year, last.month, last.day + 1)));
        for (double a = from; a < to;) {
            // The last chunk is cut at to. For a year of 365 days the chunks end at 91, 182, 273,
            // 364 and 365 days, reporting progress five times. When to is not after from, the loop
            // body never runs, so the progress division is never reached.
            const double b = std::min(a + kChunkDays, to);
            const core::DateSerial chunkFrom = core::SerialFromLinear(a);
            const core::DateSerial chunkTo = core::SerialFromLinear(b);
            // In time order; the moon events keep their order among themselves.
            struct Item {
                core::DateSerial ut;
                const char* kindWord;
                std::string summary;
            };
            std::vector<Item> items;
            // A moonrise first where it begins a lunar day at the same instant.
            if (sky.rises) {
                // Rises and sets are pushed before the moon events, so that on an equal instant
                // the stable sort keeps the moonrise first.
                for (const core::SkyEvent& e :
                     core::MoonEventsAt(sky.rule.place, chunkFrom, chunkTo)) {
                    if (e.kind != core::SkyEventKind::Transit) {
                        items.push_back(
                            {e.ut, e.kind == core::SkyEventKind::Rise ? "moonrise" : "moonset",
                             RiseSummary(e.kind)});
                    }
                }
            }
            if (kinds.phases || kinds.lunarDays || kinds.signs) {
                for (const core::MoonEvent& e :
                     core::MoonEventsBetween(chunkFrom, chunkTo, kinds, sky.rule)) {
                    items.push_back({e.ut, KindWord(e.kind), EventSummary(e)});
                }
            }
            // Without rises, the items stay in the order MoonEventsBetween gives them.
            if (sky.rises) {
                std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
                    return core::LinearTime(x.ut) < core::LinearTime(y.ut);
                });
            }
            for (const Item& item : items) {
                writer.Instant(item.kindWord, item.ut, item.summary, out);
            }
            a = b;
            // Progress is told after each chunk is written. A false answer drops all the text
            // built so far.
            if (progress && !progress((a - from) / (to - from))) {
                return std::nullopt;
            }
        }
    }
    // The spans are written after every instant and are not merged into time order with them.
    if (sky.eclipses || sky.apsides || sky.voids != nullptr) {
        const core::TimeConverter conv(zone);
        const core::DateSerial fromUt = conv.LocalToUT(request.fromDate);
        const core::DateSerial toUt =
            conv.LocalToUT(core::SerialFromCivil(last.year, last.month, last.day + 1));
        if (sky.eclipses) {
            for (const core::EclipseEvent& e :
                 core::EclipseEvents(sky.rule.place, fromUt, toUt, conv)) {
                // Without a visible part, the eclipse spans from its peak to its peak, and Span
                // writes it as an instant. The summary then says it cannot be seen here. The UID
                // always uses the peak, whether or not the eclipse is seen.
                const core::DateSerial from = e.seen ? e.seen->from : e.peakUt;
                const core::DateSerial to = e.seen ? e.seen->to : e.peakUt;
                writer.Span("eclipse", e.peakUt, from, to,
                            e.seen ? e.summary : e.summary + " (здесь не видно)", e.description,
                            out);
            }
        }
        if (sky.apsides) {
            for (const core::Apsis& a : core::ApsidesBetween(fromUt, toUt)) {
                writer.Instant(a.perigee ? "perigee" : "apogee", a.ut,
                               std::string(a.perigee ? "Перигей, " : "Апогей, ") +
                                   core::KilometresText(a.distanceKm),
                               out);
            }
        }
        if (sky.voids != nullptr) {
            // The voids that touch the dates, however long the range: a year
            // takes a fraction of a second.
            for (const core::VoidOfCourse& v :
                 core::VoidsOfCourse(*sky.voids, sky.convention, fromUt, toUt)) {
                // The UID of a void comes from its start, and the span runs from its beginUt to
                // its endUt.
                writer.Span("voc", v.beginUt, v.beginUt, v.endUt, "Луна без курса",
                            VoidDescription(v, sky.convention), out);
            }
        }
    }
    writer.End(out);
    return out;
}

}  // namespace noctiva::calendar
