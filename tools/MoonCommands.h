#pragma once
// The commands of noctiva-moon: parse the command line, run, print.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/MonthPage.h"
#include "core/Apsides.h"
#include "core/Place.h"
#include "core/Spans.h"
#include "core/VoidOfCourse.h"
#include "shell/calendar/IcsCalendar.h"

namespace noctiva::tools {

// What the tool reads of the window's settings file; a reader left empty
// reads nothing (a build without the settings store, and the tests).
// notes: the notes, for the command ics; without it ics leaves the notes out.
// place: the place chosen in the window, nothing when none is chosen (or it
// cannot be read); the place is then the system zone's own city.
// rule: the lunar-day rule chosen in the window (by age when none is
// chosen); --lunar-day (--rule of search) goes before it.
using NoteReader = std::function<std::vector<calendar::CalendarNote>()>;
using PlaceReader = std::function<std::optional<core::Place>()>;
using RuleReader = std::function<core::LunarDayRuleKind()>;
// convention: the void-of-course convention chosen in the window, nothing
// when none is chosen or the void is not shown (modern then);
// --convention goes before it.
using ConventionReader = std::function<std::optional<core::VoidConvention>()>;
// pdf: the printed pages of a month or a year, written as a PDF file by the
// window's print library; it throws std::runtime_error with the reason when
// the file cannot be written. Without it, pdf cannot run.
struct PdfRequest {
    std::vector<core::MonthPage> months;  // one, or twelve from January
    std::string path;
    bool letter = false;  // Letter paper, else A4
};
using PdfWriter = std::function<void(const PdfRequest&)>;
// sync: one two-way sync of the window's notes with its CalDAV account (or
// the one given, saved without the password). Returns the exit status, 0
// synced or 3 synced with conflicts left; throws BadInput for an account it
// cannot use and std::runtime_error ("sync failed: why") when the sync
// failed. Empty in a build without the sync: sync then fails.
struct SyncRequest {
    std::optional<std::string> url, user, passwordCommand;
    bool passwordStdin = false;  // the password is the first line of standard input
    bool json = false;
};
using SyncRunner = std::function<int(const SyncRequest&, std::ostream& out)>;
// supermoon: what the window counts as a supermoon (off when not read).
using SupermoonReader = std::function<core::SupermoonRule()>;
struct WindowReaders {
    NoteReader notes = {};
    PlaceReader place = {};
    RuleReader rule = {};
    ConventionReader convention = {};
    SupermoonReader supermoon = {};
    PdfWriter pdf = {};
    SyncRunner sync = {};
};

// Runs the tool with the arguments after the program name. Returns the exit
// status: 0 done (also for -h or --help), 2 bad input (one line on err), 1
// any other failure, among them an `out` that did not take all of the output
// (one line on err, with the reason when out writes through a
// DescriptorBuffer). zoneWarning, one escaped line as core::ZoneWarning gives
// it, goes to err once before the results when the command reads the system
// zone.
int RunMoonTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::string& zoneWarning = {}, const WindowReaders& window = {});

}  // namespace noctiva::tools
