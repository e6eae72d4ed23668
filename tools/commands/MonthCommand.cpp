// month: each day of a month with its lunar days and the Moon's signs, as the
// window's calendar page shows them.

#include <cstdio>

#include "CommonOptions.h"
#include "core/DateText.h"
#include "core/Report.h"
#include "core/Zodiac.h"

namespace noctiva::tools {

namespace {

// JSON keeps every cell of the grid, those with day 0 included, next to first_day_cell, so a
// reader can place cells by index; the text table lists only the cells that carry a date, one line
// each.
void PrintMonth(int year, int month, const core::MonthGrid& g, bool json, std::ostream& out) {
    if (json) {
        nlohmann::ordered_json j;
        j["first_day_cell"] = g.firstDayCell;
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (const core::MonthCell& c : g.cells) {
            nlohmann::ordered_json cell;
            cell["day"] = c.day;
            cell["moon_days"] = c.MoonDaysText();
            cell["signs"] = c.Signs();
            cells.push_back(cell);
        }
        j["cells"] = cells;
        out << j.dump(2) << "\n";
        return;
    }
    out << core::MonthName(month) << " " << year << "\n";
    out << "Число  Лунный день  Знак Луны\n";
    for (const core::MonthCell& c : g.cells) {
        if (c.day == 0) {
            continue;
        }
        std::string signs;
        // Signs are joined in the order Signs() gives them, with the arrow only between two names:
        // a cell with two signs prints both names joined by an arrow, and a cell with one sign
        // prints just its name.
        for (int s : c.Signs()) {
            signs += (signs.empty() ? "" : " → ") + core::SignName(s);
        }
        char line[64];
        // The day is right-aligned in 5 columns and the lunar-day text is padded to 11; printf
        // counts bytes for these widths, and anything past the 64-byte buffer is cut off.
        std::snprintf(line, sizeof line, "%5d  %-11s  ", c.day, c.MoonDaysText().c_str());
        out << line << signs << "\n";
    }
}

Runner Prepare(const CommandLine& line) {
    const PlaceAndRule given = ReadPlaceAndRule(line, "--lunar-day");
    const int year = static_cast<int>(RequiredInteger(line, "--year", kFirstYear, kLastYear));
    const int month = static_cast<int>(RequiredInteger(line, "--month", 1, 12));
    // Options are read and range-checked here, before any run; the runner captures them by value
    // and resolves the lunar-day rule against the window only when it runs.
    return [given, year, month](const RunContext& c) {
        const core::LunarDayRule rule = ResolveLunarDayRule(given, c.window, false);
        PrintMonth(year, month, core::ComputeMonthGrid(year, month, c.zone, rule), c.line.json,
                   c.out);
    };
}

}  // namespace

// Built once on the first call and returned by reference; --lunar-day accepts only age or
// moonrise.
const Subcommand& MonthCommand() {
    static const Subcommand command{
        "month",
        "--year Y --month M\n[--lat DEG --lon DEG] [--lunar-day age|moonrise]",
        "month prints each date of a month with the lunar days that start on it and\n"
        "the Moon's signs, as the window's calendar page shows them.\n",
        {{"--year", {}},
         {"--month", {}},
         {"--lat", {}},
         {"--lon", {}},
         {"--lunar-day", {"age", "moonrise"}}},
        true,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
