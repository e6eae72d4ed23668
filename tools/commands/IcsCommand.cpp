// ics: an iCalendar file of the Moon's events and the window's notes.

#include "CommonOptions.h"
#include "Output.h"
#include "ephemeris/LibnovaSky.h"
#include "shell/calendar/IcsCalendar.h"

namespace noctiva::tools {

namespace {

// Captured by value into the runner; fields set by --what start false and are replaced only when
// --what is given.
struct IcsRequest {
    calendar::CalendarRequest calendar;
    bool rises = false;                              // --what names rises
    bool eclipses = false;                           // --what names eclipses
    bool apsides = false;                            // --what names apsides
    bool voids = false;                              // --what names voc
    std::optional<core::VoidConvention> convention;  // --convention
    bool kindsGiven = false;                         // --what was given
    std::string outputFile;                          // --output, "" for standard output
};

// Takes the request by value, so dropping the notes kind below leaves the runner's copy unchanged.
void PrintCalendar(IcsRequest r, const core::LunarDayRule& rule, const RunContext& c) {
    std::vector<calendar::CalendarNote> notes;
    // Notes with no reader depend on how they were asked for. Named by --what, they are an error;
    // in the default kinds, they are dropped with a warning and the calendar is still written.
    if (r.calendar.kinds.notes) {
        if (c.window.notes) {
            notes = c.window.notes();
        } else if (r.kindsGiven) {
            throw std::runtime_error(
                "this noctiva-moon cannot read the notes (built without the "
                "settings store)");
        } else {
            c.err << "noctiva-moon: warning: the notes are left out: this noctiva-moon cannot "
                     "read them\n";
            r.calendar.kinds.notes = false;
        }
    }
    // Used only for void-of-course periods; sky keeps a pointer to it, valid until this function
    // returns.
    const ephemeris::LibnovaSky planets;
    calendar::CalendarSky sky{r.rises, rule, r.eclipses, r.apsides};
    if (r.voids) {
        sky.voids = &planets;
        // --convention, when given, comes before the window's choice.
        sky.convention = ResolveConvention(r.convention, c.window.convention);
    }
    const std::string text = *calendar::WriteMoonCalendar(r.calendar, c.zone, notes, {}, sky);
    // An empty file name means standard output; --output never yields one, as it is rejected
    // below.
    if (r.outputFile.empty()) {
        c.out << text;
    } else {
        // A failed write throws std::runtime_error, and nothing has then gone to standard output.
        WriteOutputFile(r.outputFile, text);
    }
}

Runner Prepare(const CommandLine& line) {
    // Rejected here before the dates or kinds are checked.
    if (line.json) {
        throw BadInput("the command ics writes iCalendar, --json does not apply to it");
    }
    const PlaceAndRule given = ReadPlaceAndRule(line, "--lunar-day");
    IcsRequest r;
    // Read and checked even when voc is not asked for, so a bad value is always bad input.
    r.convention = ReadConvention(line);
    std::tie(r.calendar.fromDate, r.calendar.toDate) = RequiredDateRange(line);
    if (const auto what = line.values.find("--what"); what != line.values.end()) {
        const auto kinds = calendar::ParseCalendarWhat(what->second);
        if (!kinds) {
            throw BadInput(
                "option --what needs kinds from phases, days, signs, notes, rises, eclipses, "
                "apsides and voc "
                "joined by commas, got '" +
                what->second + "'");
        }
        // --what splits into the calendar's own kinds and the sky events kept beside them.
        r.calendar.kinds = kinds->kinds;
        r.rises = kinds->rises;
        r.eclipses = kinds->eclipses;
        r.apsides = kinds->apsides;
        r.voids = kinds->voids;
        r.kindsGiven = true;
    }
    if (const auto output = line.values.find("--output"); output != line.values.end()) {
        // An empty value is refused so that "" can keep meaning standard output.
        if (output->second.empty()) {
            throw BadInput("option --output needs a file name");
        }
        r.outputFile = output->second;
    }
    return [given, r](const RunContext& c) {
        PrintCalendar(r, ResolveLunarDayRule(given, c.window, r.rises || r.eclipses), c);
    };
}

}  // namespace

const Subcommand& IcsCommand() {
    // Choices feed shell completion, and --output is marked as naming a file. json is false, and
    // Prepare rejects --json as well.
    static const Subcommand command{
        "ics",
        "--from YYYY-MM-DD --to YYYY-MM-DD\n[--what phases,days,signs,notes,rises,eclipses,"
        "apsides,voc] "
        "[--output FILE]\n[--lat DEG --lon DEG] [--lunar-day age|moonrise]\n"
        "[--convention modern|classical]",
        "ics writes an iCalendar file on standard output, or with --output into FILE,\n"
        "replaced only once the whole calendar is written: new and full moons, the\n"
        "start of each lunar day, each entry of the Moon into a sign and the notes of\n"
        "the window's settings file, from one local date to another (both included;\n"
        "these four kinds unless --what names some); rises adds each moonrise and\n"
        "moonset at the place, eclipses each eclipse over the part of it seen at the\n"
        "place with its contacts, apsides each perigee and apogee; voc adds each\n"
        "void-of-course Moon, from its last aspect to the next sign, under --convention\n"
        "(without it, the one chosen in the window, else modern).\n",
        {{"--from", {}},
         {"--to", {}},
         {"--what", {"phases", "days", "signs", "notes", "rises", "eclipses", "apsides", "voc"}},
         {"--output", {}, true},
         {"--lat", {}},
         {"--lon", {}},
         {"--lunar-day", {"age", "moonrise"}},
         {"--convention", {"modern", "classical"}}},
        false,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
