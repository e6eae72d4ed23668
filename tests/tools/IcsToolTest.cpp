// noctiva-moon ics: the calendar file read back with libical.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "IcsTestSupport.h"
#include "MoonCommands.h"
#include "RunTool.h"
#include "core/DateText.h"
#include "core/Spans.h"
#include "core/ZoneCheck.h"

namespace noctiva::tools {
namespace {

Result RunWithNotes(const std::vector<std::string>& args,
                    const std::vector<calendar::CalendarNote>& notes) {
    std::ostringstream out, err;
    const int status = RunMoonTool(args, out, err, {}, {.notes = [&notes] { return notes; }});
    return {status, out.str(), err.str()};
}

std::string UtcText(const icaltimetype& t) {
    return icaltime_as_ical_string(t);
}

TEST(IcsTool, AYearOfMoonEventsInUtcWithStableUniqueUids) {
    const std::vector<std::string> args = {"--utc-offset", "180",        "ics",
                                           "--from",       "2027-01-01", "--to",
                                           "2027-12-31",   "--what",     "phases,days,signs"};
    const Result first = RunTool(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(first.err.empty()) << first.err;
    const ReadCalendar cal = ReadIcs(first.out);
    ASSERT_TRUE(cal.parsed);
    EXPECT_EQ(cal.prodid.rfind("-//Tarvel Programming//Noctiva ", 0), 0u) << cal.prodid;
    EXPECT_EQ(cal.version, "2.0");
    EXPECT_EQ(cal.counts.at("new-moon"), 13);  // two in August 2027
    EXPECT_EQ(cal.counts.at("full-moon"), 12);
    // Thirty lunar days in every lunation of 29.3 to 29.8 days.
    EXPECT_GE(cal.counts.at("lunar-day"), 370);
    EXPECT_LE(cal.counts.at("lunar-day"), 373);
    EXPECT_GE(cal.counts.at("sign"), 160);
    EXPECT_LE(cal.counts.at("sign"), 163);
    EXPECT_EQ(cal.counts.size(), 4u);

    // The events are instants: a start and no end.
    EXPECT_EQ(first.out.find("DTEND"), std::string::npos);

    std::set<std::string> uids;
    for (const ReadEvent& e : cal.events) {
        EXPECT_TRUE(uids.insert(e.uid).second) << "twice: " << e.uid;
        ASSERT_TRUE(icaltime_is_utc(e.start)) << e.uid;
        EXPECT_FALSE(e.start.is_date) << e.uid;
        // The UID holds the instant of the event.
        EXPECT_NE(e.uid.find(UtcText(e.start)), std::string::npos) << e.uid;
    }
    // The local dates of the range in UTC+3: from 2026-12-31 21:00 UTC on.
    const auto earliest = std::min_element(cal.events.begin(), cal.events.end(),
                                           [](const ReadEvent& a, const ReadEvent& b) {
                                               return icaltime_compare(a.start, b.start) < 0;
                                           });
    EXPECT_GE(UtcText(earliest->start), "20261231T210000Z");

    // A second run gives the same events under the same UIDs.
    const ReadCalendar again = ReadIcs(RunTool(args).out);
    std::set<std::string> againUids;
    for (const ReadEvent& e : again.events) {
        againUids.insert(e.uid);
    }
    EXPECT_EQ(againUids, uids);
}

// Each event is the one the core computes: the lunar days start at the
// previous new moon plus whole days, the sign entries at their first second.
TEST(IcsTool, EventsAreTheCoresInstants) {
    const Result r = RunTool({"--utc-offset", "0", "ics", "--from", "2009-01-20", "--to",
                              "2009-01-31", "--what", "days,phases"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ReadCalendar cal = ReadIcs(r.out);
    std::map<std::string, std::string> byStart;  // start -> summary
    for (const ReadEvent& e : cal.events) {
        byStart[UtcText(e.start) + " " + e.summary] = e.uid;
    }
    // The new moon of 26 January 2009 at 07:56:22 UTC begins lunar day 1.
    EXPECT_EQ(byStart.count("20090126T075622Z Новолуние"), 1u);
    EXPECT_EQ(byStart.count("20090126T075622Z 1-й лунный день"), 1u);
    EXPECT_EQ(byStart.count("20090127T075622Z 2-й лунный день"), 1u);
    EXPECT_EQ(byStart.count("20090125T122336Z 30-й лунный день"), 1u);
    EXPECT_EQ(cal.counts.count("sign"), 0u);
}

TEST(IcsTool, NotesAreAllDayEventsWithTheirTextReadBackExactly) {
    const std::vector<calendar::CalendarNote> notes = {
        {2027, 3, 15, "Купить, продать; сказать \\ ответить\r\nвторая строка\r\n\r\nтретья"},
        {2027, 12, 31, "Новый год — ёлка 🎄"},
        {2028, 1, 1, "за пределами"},
        {2026, 12, 31, "тоже за пределами"},
    };
    const std::vector<std::string> args = {"--utc-offset", "180",        "ics",
                                           "--from",       "2027-01-01", "--to",
                                           "2027-12-31",   "--what",     "notes"};
    const Result r = RunWithNotes(args, notes);
    ASSERT_EQ(r.status, 0) << r.err;
    const ReadCalendar cal = ReadIcs(r.out);
    ASSERT_EQ(cal.events.size(), 2u);
    const ReadEvent& march = cal.events[0];
    EXPECT_EQ(march.uid, "note-20270315@noctiva.moon");
    EXPECT_TRUE(march.start.is_date);
    EXPECT_EQ(UtcText(march.start), "20270315");
    EXPECT_EQ(UtcText(march.end), "20270316");
    EXPECT_EQ(march.description, "Купить, продать; сказать \\ ответить\nвторая строка\n\nтретья");
    EXPECT_EQ(march.summary, "Купить, продать; сказать \\ ответить");
    const ReadEvent& december = cal.events[1];
    EXPECT_EQ(december.description, "Новый год — ёлка 🎄");
    EXPECT_EQ(UtcText(december.end), "20280101");
    // The notes keep their UIDs in a second run.
    EXPECT_EQ(ReadIcs(RunWithNotes(args, notes).out).events[0].uid, march.uid);

    // A long Cyrillic line is folded by libical and read back whole.
    const std::string longText(400, 'x');
    std::string cyrillic;
    for (int i = 0; i < 120; ++i) {
        cyrillic += "Ж";
    }
    const ReadCalendar folded =
        ReadIcs(RunWithNotes(args, {{2027, 6, 1, cyrillic + longText + cyrillic}}).out);
    ASSERT_EQ(folded.events.size(), 1u);
    EXPECT_EQ(folded.events[0].description, cyrillic + longText + cyrillic);
}

// Where the text breaks the rules of iCalendar TEXT: a control character
// other than the tab and the CR LF line ends, a C1 control, a byte that is not
// UTF-8. Empty when there is none.
std::string BadTextAt(const std::string& ics) {
    for (size_t i = 0; i < ics.size();) {
        const unsigned char c = static_cast<unsigned char>(ics[i]);
        const size_t n = core::Utf8Length(std::string_view(ics).substr(i));
        const bool lineEnd = c == '\r' && i + 1 < ics.size() && ics[i + 1] == '\n';
        if (lineEnd) {
            i += 2;
            continue;
        }
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7f) && c != '\t') ||
            (c == 0xc2 && static_cast<unsigned char>(ics[i + 1]) < 0xa0)) {
            return core::EscapeControls(ics.substr(i > 40 ? i - 40 : 0, 60));
        }
        i += n;
    }
    return {};
}

// A note of any text becomes iCalendar TEXT that libical and
// python3-icalendar both read without complaint: the control characters
// but the tab become spaces, the same in the summary and the description, and
// no property is written without a value.
TEST(IcsTool, NoteTextIsValidICalendarTextForEveryCharacter) {
    struct Case {
        std::string note;
        std::string summary;
        std::optional<std::string> description;  // none: no DESCRIPTION at all
    };
    const std::vector<Case> cases = {
        {"vt\vesc\x1b[31mdel\x7f"
         "end",
         "vt esc [31mdel end", "vt esc [31mdel end"},
        {"form\ffeed\bback", "form feed back", "form feed back"},
        {std::string("before\0after", 12), "before after", "before after"},
        {"c1 \xc2\x9b"
         "2J \xc2\x85next",
         "c1  2J  next", "c1  2J  next"},
        {"bad \xff\xc0\xaf utf-8", "bad \uFFFD\uFFFD\uFFFD utf-8", "bad \uFFFD\uFFFD\uFFFD utf-8"},
        {"tab\tstays\r\nline\x0b"
         "2\rline 3",
         "tab\tstays", "tab\tstays\nline 2\nline 3"},
        {"   ", "Заметка", std::nullopt},
        {" \r\n\t\r\n ", "Заметка", std::nullopt},
        {"\x1b\x7f\x01", "Заметка", std::nullopt},
        // A line of controls alone is blank: the summary is the next line.
        {"\r\n\x1b\r\nвторая", "вторая", "\n \nвторая"},
    };
    std::vector<calendar::CalendarNote> notes;
    for (size_t i = 0; i < cases.size(); ++i) {
        notes.push_back({2027, 5, static_cast<int>(i) + 1, cases[i].note});
    }
    const Result r = RunWithNotes({"--utc-offset", "180", "ics", "--from", "2027-05-01", "--to",
                                   "2027-05-31", "--what", "notes"},
                                  notes);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(BadTextAt(r.out), "");

    const ReadCalendar cal = ReadIcs(r.out);
    ASSERT_TRUE(cal.parsed);
    EXPECT_EQ(cal.errors, 0) << r.out;
    ASSERT_EQ(cal.events.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const ReadEvent& e = cal.events[i];
        const std::string shown = core::EscapeControls(c.note);
        EXPECT_EQ(e.summary, c.summary) << shown;
        EXPECT_EQ(e.hasDescription, c.description.has_value()) << shown;
        EXPECT_EQ(e.description, c.description.value_or("")) << shown;
    }

    // python3-icalendar reads the same file to the same texts.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("noctiva-ics-text-" + std::to_string(::getpid()) + ".ics");
    std::ofstream(file, std::ios::binary) << r.out;
    const Command python =
        RunCommand("'" NOCTIVA_PYTHON3 "' '" READ_ICS_PY "' '" + file.string() + "' 2>&1");
    std::filesystem::remove(file);
    if (python.status == 3) {
        GTEST_SKIP() << python.out << " (scripts/install-deps.sh installs it)";
    }
    ASSERT_EQ(python.status, 0) << python.out;
    const nlohmann::json events = nlohmann::json::parse(python.out);
    ASSERT_EQ(events.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const ReadEvent& e = cal.events[i];
        EXPECT_EQ(events[i]["uid"], e.uid);
        // libical drops the blanks around a value, python3-icalendar keeps them.
        std::string summary = events[i]["summary"];
        summary.erase(summary.find_last_not_of(' ') + 1);
        summary.erase(0, summary.find_first_not_of(' '));
        EXPECT_EQ(summary, e.summary) << e.uid;
        if (e.hasDescription) {
            EXPECT_EQ(events[i]["description"], e.description) << e.uid;
        } else {
            EXPECT_TRUE(events[i]["description"].is_null()) << e.uid;
        }
    }
}

TEST(IcsTool, NotesWithoutAReaderAreLeftOutOrRefused) {
    // By default the tool warns and writes the moon events alone.
    const Result byDefault =
        RunTool({"--utc-offset", "180", "ics", "--from", "2027-01-01", "--to", "2027-01-02"});
    EXPECT_EQ(byDefault.status, 0);
    EXPECT_NE(byDefault.err.find("warning: the notes are left out"), std::string::npos);
    EXPECT_TRUE(ReadIcs(byDefault.out).parsed);
    // Asked for by name, they cannot be given.
    const Result named = RunTool({"--utc-offset", "180", "ics", "--from", "2027-01-01", "--to",
                                  "2027-01-02", "--what", "notes"});
    EXPECT_EQ(named.status, 1);
    EXPECT_TRUE(named.out.empty());
}

// Eclipses span the part seen at the place, their contacts in the
// description; one not seen is an instant that says so. Apsides are
// instants with the distance.
TEST(IcsTool, EclipsesOverTheirVisiblePartAndApsides) {
    const std::vector<std::string> moscow = {"--utc-offset", "180",   "ics",    "--lat",
                                             "55.7558",      "--lon", "37.6173"};
    auto args = moscow;
    args.insert(args.end(),
                {"--from", "2026-08-01", "--to", "2026-08-31", "--what", "eclipses,apsides"});
    const Result r = RunWithNotes(args, {});
    ASSERT_EQ(r.status, 0) << r.err;
    const ReadCalendar cal = ReadIcs(r.out);
    ASSERT_TRUE(cal.parsed);
    EXPECT_EQ(cal.errors, 0);
    EXPECT_EQ(cal.counts.at("eclipse"), 2);
    EXPECT_EQ(cal.counts.at("perigee") + cal.counts.at("apogee"), 2);
    EXPECT_EQ(cal.events.size(), 4u);  // nothing of the four lunar kinds
    bool lunar = false;
    for (const ReadEvent& e : cal.events) {
        if (e.summary == "Частное лунное затмение") {
            lunar = true;
            // Seen from its beginning, 04:22 Moscow time, until the Moon
            // sets at 05:28.
            EXPECT_EQ(e.start.hour, 1);
            EXPECT_NEAR(e.start.minute, 22, 1);
            EXPECT_EQ(e.end.hour, 2);
            EXPECT_NEAR(e.end.minute, 28, 1);
            EXPECT_NE(e.description.find("Начало частной фазы: 28.08.2026 05:"), std::string::npos)
                << e.description;
            EXPECT_NE(e.description.find("Видно здесь: с 28.08.2026 04:2"), std::string::npos);
        }
        if (e.uid.rfind("perigee", 0) == 0) {
            EXPECT_EQ(e.summary, "Перигей, 363\u00a0285 км");
        }
    }
    EXPECT_TRUE(lunar);

    args = moscow;
    args.insert(args.end(), {"--from", "2026-03-01", "--to", "2026-03-31", "--what", "eclipses"});
    const ReadCalendar march = ReadIcs(RunWithNotes(args, {}).out);
    ASSERT_EQ(march.events.size(), 1u);
    EXPECT_EQ(march.events[0].summary, "Полное лунное затмение (здесь не видно)");
    // No end: libical reads the end as the start.
    EXPECT_EQ(icaltime_compare(march.events[0].start, march.events[0].end), 0);
    EXPECT_NE(march.events[0].description.find("Здесь не видно"), std::string::npos);
}

TEST(IcsTool, BadRangesAndKindsAreOneLineAndStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {"ics"},
        {"ics", "--from", "2027-01-01"},
        {"ics", "--to", "2027-01-01"},
        {"ics", "--from", "2027-12-31", "--to", "2027-01-01"},
        {"ics", "--from", "2027-02-30", "--to", "2027-03-01"},
        {"ics", "--from", "1899-12-31", "--to", "2027-01-01"},
        {"ics", "--from", "2027-01-01", "--to", "2101-01-01"},
        {"ics", "--from", "2027-01-01T00:00", "--to", "2027-01-02"},
        {"ics", "--from", "27-01-01", "--to", "2027-01-02"},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--what", ""},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--what", "moons"},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--what", "days,"},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--what", ",days"},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--what", "Days"},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--what", "days signs"},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--what", "eclipse"},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--at", "2027-01-01T00:00"},
        {"--json", "ics", "--from", "2027-01-01", "--to", "2027-01-02"},
        {"ics", "--from", "2027-01-01", "--from", "2027-01-01", "--to", "2027-01-02"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) {
            joined += "[" + a + "] ";
        }
        const Result r = RunWithNotes(args, {});
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_TRUE(r.out.empty()) << joined;
        ASSERT_FALSE(r.err.empty()) << joined;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << joined << ": " << r.err;
    }
    // One day and the widest range are accepted.
    EXPECT_EQ(
        RunWithNotes({"--utc-offset", "0", "ics", "--from", "2100-12-31", "--to", "2100-12-31"}, {})
            .status,
        0);
}

}  // namespace
}  // namespace noctiva::tools
