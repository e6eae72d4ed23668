// pdf: the month, or the year, as printed pages in a PDF file.

#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "CommonOptions.h"
#include "core/MonthPage.h"
#include "ephemeris/LibnovaSky.h"

namespace noctiva::tools {

namespace {

// Holds the checked options, copied whole into the runner; month stays 0 when --month is absent,
// which means all twelve months.
struct PdfInput {
    PlaceAndRule given;
    int year = 0;
    int month = 0;  // 0: the whole year
    std::string output;
    bool letter = false;
};

// The window's notes by date, "" for a date without one.
core::NoteLookup NotesOf(const WindowReaders& window) {
    // Without a notes reader in the window, the lookup is left empty rather than wrapping an empty
    // map.
    if (!window.notes) {
        return {};
    }
    // The map sits behind a shared_ptr so that the returned lambda copies only the pointer and
    // keeps the map alive; when two notes fall on one date, the later one is kept.
    auto byDate = std::make_shared<std::map<std::tuple<int, int, int>, std::string>>();
    for (const calendar::CalendarNote& note : window.notes()) {
        (*byDate)[{note.year, note.month, note.day}] = note.text;
    }
    return [byDate](int year, int month, int day) {
        const auto found = byDate->find({year, month, day});
        return found == byDate->end() ? std::string() : found->second;
    };
}

Runner Prepare(const CommandLine& line) {
    PdfInput in;
    in.given = ReadPlaceAndRule(line, "--lunar-day");
    in.year = static_cast<int>(RequiredInteger(line, "--year", kFirstYear, kLastYear));
    // Because --month accepts only 1 to 12, the default 0 can only mean that the option was not
    // given.
    in.month = static_cast<int>(OptionalInteger(line, "--month", 1, 12, 0));
    const auto output = line.values.find("--output");
    // A missing or empty --output is bad input, reported before any month is computed.
    if (output == line.values.end() || output->second.empty()) {
        throw BadInput("option --output needs a file name");
    }
    in.output = output->second;
    if (const auto paper = line.values.find("--paper"); paper != line.values.end()) {
        if (paper->second != "a4" && paper->second != "letter") {
            throw BadInput("option --paper needs a4 or letter, got '" + paper->second + "'");
        }
        // When --paper is absent, letter stays false, the same as a4.
        in.letter = paper->second == "letter";
    }
    return [in](const RunContext& c) {
        // The PDF hook is checked when the command runs, not when it is parsed.
        if (!c.window.pdf) {
            throw std::runtime_error("this noctiva-moon cannot write PDF (built without Qt)");
        }
        const core::LunarDayRule rule = ResolveLunarDayRule(in.given, c.window, true);
        const ephemeris::LibnovaSky planets;
        core::PageExtras extras;
        extras.place = rule.place;
        extras.planets = &planets;
        // No convention is read from this command's options, so the window's own choice decides.
        extras.convention = ResolveConvention(std::nullopt, c.window.convention);
        extras.notes = NotesOf(c.window);
        PdfRequest request;
        request.path = in.output;
        request.letter = in.letter;
        // The bounds follow month: 0 runs m from 1 to 12, giving twelve pages; 5 runs m from 5 to
        // 5, giving one page.
        for (int m = in.month == 0 ? 1 : in.month; m <= (in.month == 0 ? 12 : in.month); ++m) {
            request.months.push_back(core::ComputeMonthPage(in.year, m, c.zone, rule, extras));
        }
        // Every month page is computed first, and the writer gets them all in one request.
        c.window.pdf(request);
    };
}

}  // namespace

const Subcommand& PdfCommand() {
    static const Subcommand command{
        "pdf",
        "--year Y [--month M] --output FILE\n[--lat DEG --lon DEG] [--lunar-day age|moonrise] "
        "[--paper a4|letter]",
        "pdf writes the month, or without --month the whole year (an overview page\n"
        "and one page per month), as landscape pages for the wall into the PDF file\n"
        "FILE: each date with its lunar days and their start times, the Moon's signs,\n"
        "the principal phases and the window's notes. FILE is replaced only once the\n"
        "document is complete.\n",
        {{"--year", {}},
         {"--month", {}},
         {"--output", {}, true},
         {"--lat", {}},
         {"--lon", {}},
         {"--lunar-day", {"age", "moonrise"}},
         {"--paper", {"a4", "letter"}}},
        false,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
