// apsides: the Moon's perigees and apogees on a range of local dates.

#include <cmath>

#include "CommonOptions.h"
#include "core/Apsides.h"
#include "core/DateText.h"

namespace noctiva::tools {

namespace {

// The perigees and apogees on the local dates from one to another.
void PrintApsides(core::DateSerial fromDate, core::DateSerial toDate, const core::ZoneSource& zone,
                  bool json, std::ostream& out) {
    const core::TimeConverter conv(zone);
    // Turns the inclusive local date range into bounds in UT, on which the apsides are searched.
    const auto [from, to] = LocalDatesAsUt(fromDate, toDate, conv);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const core::Apsis& a : core::ApsidesBetween(from, to)) {
        if (json) {
            nlohmann::ordered_json j;
            j["kind"] = a.perigee ? "perigee" : "apogee";
            j["at"] = LocalJson(a.ut, conv);
            // The distance is rounded to 0.1 km.
            j["distance_km"] = Rounded(a.distanceKm, 0.1);
            list.push_back(j);
        } else {
            // Both labels pad to nine characters, so the dates line up. 30.0 / 86400 is half a
            // minute with the serial counted in days; it is added before formatting to the minute.
            out << (a.perigee ? "Перигей  " : "Апогей   ")
                << core::FormatDateMinute(conv.UTToLocal(a.ut) + 30.0 / 86400) << "  "
                << core::KilometresText(a.distanceKm) << "\n";
        }
    }
    // The JSON array is written once after the loop, with an indent of 2; a range without apsides
    // prints "[]".
    if (json) {
        out << list.dump(2) << "\n";
    }
}

// The dates are checked here, before anything runs, and the runner captures them by value.
Runner Prepare(const CommandLine& line) {
    const auto [from, to] = RequiredDateRange(line);
    return [from, to](const RunContext& c) { PrintApsides(from, to, c.zone, c.line.json, c.out); };
}

}  // namespace

const Subcommand& ApsidesCommand() {
    // Built once on first call. The fields follow Subcommand's order: name, synopsis, about,
    // options, json and prepare; times keeps its default true.
    static const Subcommand command{
        "apsides",
        "--from YYYY-MM-DD --to YYYY-MM-DD",
        "apsides prints the Moon's perigees and apogees between the two local dates\n"
        "(both included) with their distances, centre to centre.\n",
        {{"--from", {}}, {"--to", {}}},
        true,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
