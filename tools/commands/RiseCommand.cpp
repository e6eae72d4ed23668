// rise: the Moon's rises, transits and sets of each local date at the place.

#include "CommonOptions.h"
#include "core/DateText.h"

namespace noctiva::tools {

namespace {

// Columns of 18 characters, counted in characters, not bytes.
std::string Column(const std::string& text) {
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): "Восход" is 12 bytes but
    // 6 characters, so it gets 12 spaces; text of 18 characters or more gets a single space so the
    // columns stay apart.
    size_t chars = 0;
    for (unsigned char ch : text) {
        chars += (ch & 0xc0) != 0x80 ? 1 : 0;
    }
    return text + std::string(chars < 18 ? 18 - chars : 1, ' ');
}

void PrintRises(core::DateSerial fromDate, core::DateSerial toDate, const core::Place& place,
                const core::ZoneSource& zone, bool json, std::ostream& out) {
    const core::TimeConverter conv(zone);
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    if (!json) {
        out << "Место: " << PlaceText(place) << "\n"
            << "Дата        Восход Луны       Кульминация       Заход Луны\n";
    }
    const core::CivilTime last = core::CivilFromSerial(toDate);
    // end is the start of the date after toDate, so the loop's test date < end includes toDate
    // itself.
    const core::DateSerial end = core::SerialFromCivil(last.year, last.month, last.day + 1);
    // Each pass rebuilds the date from civil fields; if fromDate lies after toDate, the first test
    // ends the loop, and only the header or an empty days list is printed.
    for (core::CivilTime c = core::CivilFromSerial(fromDate);;) {
        const core::DateSerial date = core::SerialFromCivil(c.year, c.month, c.day);
        if (!(date < end)) {
            break;
        }
        const core::MoonDay d = core::MoonDayAt(place, c.year, c.month, c.day, conv);
        if (json) {
            nlohmann::ordered_json j;
            j["date"] = core::FormatIsoDateTime(date).substr(0, 10);
            AddSkyJson(j, d, conv);
            // all_day is "up" or "down" when the Moon stays above or below the horizon for the
            // whole date, and null otherwise.
            j["all_day"] = d.alwaysUp()     ? nlohmann::ordered_json("up")
                           : d.alwaysDown() ? nlohmann::ordered_json("down")
                                            : nlohmann::ordered_json();
            days.push_back(j);
        } else {
            const core::MoonDayTexts t = core::MoonDayTextsOf(d, conv);
            out << core::FormatDateMinute(date).substr(0, 10) << "  ";
            if (!t.allDay.empty()) {
                // One text for the rise and set columns, then the transit.
                out << t.allDay << (d.transit ? ", кульминация " + t.transit : "") << "\n";
            } else {
                // Rise and transit are padded to 18 characters; set ends the line unpadded.
                out << Column(t.rise) << Column(t.transit) << t.set << "\n";
            }
        }
        // Steps to the next civil date by building the serial of day + 1 and reading it back as
        // civil fields.
        c = core::CivilFromSerial(core::SerialFromCivil(c.year, c.month, c.day + 1));
    }
    // JSON is written once after the loop, with the place and all the days; the text header went
    // out before the loop.
    if (json) {
        nlohmann::ordered_json j;
        j["place"] = PlaceJson(place);
        j["days"] = days;
        out << j.dump(2) << "\n";
    }
}

Runner Prepare(const CommandLine& line) {
    const PlaceAndRule given = ReadPlaceAndRule(line, "--lunar-day");
    const auto [from, to] = RequiredDateRange(line);
    return [given, from, to](const RunContext& c) {
        // rise counts no lunar days: it reads no rule.
        PrintRises(from, to, ResolvePlace(given, c.window.place), c.zone, c.line.json, c.out);
    };
}

}  // namespace

const Subcommand& RiseCommand() {
    static const Subcommand command{
        "rise",
        "--from YYYY-MM-DD --to YYYY-MM-DD\n[--lat DEG --lon DEG]",
        "rise prints every moonrise, upper transit with the Moon's altitude and\n"
        "moonset of each local date from one to another (both included), or says\n"
        "that the Moon stays above or below the horizon all day.\n",
        {{"--from", {}}, {"--to", {}}, {"--lat", {}}, {"--lon", {}}},
        true,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
