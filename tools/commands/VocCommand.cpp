// voc: the void-of-course Moon on a range of local dates.

#include "CommonOptions.h"
#include "core/DateText.h"
#include "core/VoidOfCourse.h"
#include "core/Zodiac.h"
#include "ephemeris/LibnovaSky.h"

namespace noctiva::tools {

namespace {

// A void as JSON: its local begin and end, the sign it is void in and the
// one the Moon enters (numbered as the report numbers signs), and its last
// aspect, null for a whole sign.
nlohmann::ordered_json VoidJson(const core::VoidOfCourse& v, const core::TimeConverter& conv) {
    nlohmann::ordered_json j;
    j["begin"] = core::FormatIsoDateTime(conv.UTToLocal(v.beginUt));
    j["end"] = core::FormatIsoDateTime(conv.UTToLocal(v.endUt));
    j["sign"] = v.sign;
    j["next_sign"] = v.nextSign;
    if (v.lastAspect) {
        nlohmann::ordered_json a;
        a["planet"] = core::PlanetKey(v.lastAspect->planet);
        a["aspect"] = core::AspectKey(v.lastAspect->aspect);
        a["at"] = core::FormatIsoDateTime(conv.UTToLocal(v.lastAspect->ut));
        j["last_aspect"] = a;
    } else {
        j["last_aspect"] = nullptr;
    }
    return j;
}

// "01.03.2025 11:05": a local instant rounded to the nearest minute, as the
// report and the window round the void's times.
std::string Minute(core::DateSerial local) {
    return core::FormatDateMinute(local + 30.0 / 86400);
}

// Every void that touches the local dates from one to another.
void PrintVoids(core::DateSerial fromDate, core::DateSerial toDate, core::VoidConvention convention,
                const core::ZoneSource& zone, bool json, std::ostream& out) {
    const core::TimeConverter conv(zone);
    const ephemeris::LibnovaSky planets;
    const auto [fromUt, toUt] = LocalDatesAsUt(fromDate, toDate, conv);
    const auto voids = core::VoidsOfCourse(planets, convention, fromUt, toUt);
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const core::VoidOfCourse& v : voids) {
            list.push_back(VoidJson(v, conv));
        }
        out << list.dump(2) << "\n";
        return;
    }
    out << "Луна без курса: " << core::ConventionText(convention) << "\n";
    for (const core::VoidOfCourse& v : voids) {
        out << "с " << Minute(conv.UTToLocal(v.beginUt)) << " до "
            << Minute(conv.UTToLocal(v.endUt)) << ", " << core::SignName(v.sign) << " → "
            << core::SignName(v.nextSign) << ", " << core::LastAspectLine(v) << "\n";
    }
    out << "Периодов без курса: " << voids.size() << "\n";
}

Runner Prepare(const CommandLine& line) {
    const auto convention = ReadConvention(line);
    const auto [from, to] = RequiredDateRange(line);
    return [convention, from, to](const RunContext& c) {
        PrintVoids(from, to, ResolveConvention(convention, c.window.convention), c.zone,
                   c.line.json, c.out);
    };
}

}  // namespace

const Subcommand& VocCommand() {
    static const Subcommand command{
        "voc",
        "--from YYYY-MM-DD --to YYYY-MM-DD\n[--convention modern|classical]",
        "voc prints every void-of-course Moon that touches the local dates from one\n"
        "to another (both included): from the Moon's last exact major aspect to a\n"
        "planet in a sign until it enters the next sign, or the whole sign. The\n"
        "planets are the Sun to Pluto (modern) or the Sun to Saturn (classical);\n"
        "without --convention, the one chosen in the window, else modern. report\n"
        "gives the void that holds its instant, under the same convention.\n",
        {{"--from", {}}, {"--to", {}}, {"--convention", {"modern", "classical"}}},
        true,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
