// search: the dates from an instant on that have a lunar day, a sign, or both.

#include "CommonOptions.h"
#include "core/DateText.h"
#include "core/Report.h"

namespace noctiva::tools {

namespace {

// JSON gives the dates as ISO strings under dates; text prints one date per line and then how many
// were found.
void PrintDates(const std::vector<core::DateSerial>& dates, bool json, std::ostream& out) {
    if (json) {
        nlohmann::ordered_json j;
        std::vector<std::string> texts;
        texts.reserve(dates.size());
        for (core::DateSerial d : dates) {
            texts.push_back(core::FormatIsoDateTime(d));
        }
        j["dates"] = texts;
        out << j.dump(2) << "\n";
        return;
    }
    for (core::DateSerial d : dates) {
        out << core::FormatDateTime(d) << "\n";
    }
    out << "Найдено дат: " << dates.size() << "\n";
}

Runner Prepare(const CommandLine& line) {
    // --lunar-day here is a lunar day's number; the rule is --rule.
    const PlaceAndRule given = ReadPlaceAndRule(line, "--rule");
    if (!line.Has("--from")) {
        throw BadInput("the command search needs --from");
    }
    const core::DateSerial from = ParseInstant("--from", line.values.at("--from"));
    // --mode is required and limited to 0 to 3 before the cast to SearchMode, so no other mode
    // value reaches FindDates.
    const auto mode = static_cast<core::SearchMode>(RequiredInteger(line, "--mode", 0, 3));
    // The lunar-day numbers accept 0 to 31 and the sign accepts 1 to 12, each defaulting to 1; all
    // three are checked in every mode, whether FindDates uses them or not.
    const int lunarDay = static_cast<int>(OptionalInteger(line, "--lunar-day", 0, 31, 1));
    const int sign = static_cast<int>(OptionalInteger(line, "--sign", 1, 12, 1));
    const int lastLunarDay = static_cast<int>(OptionalInteger(line, "--last-lunar-day", 0, 31, 1));
    // [=] copies given, from, mode and the three numbers into the runner.
    return [=](const RunContext& c) {
        const core::LunarDayRule rule = ResolveLunarDayRule(given, c.window, false);
        // The whole list is found before any of it is printed.
        PrintDates(core::FindDates(from, mode, lunarDay, sign, lastLunarDay, c.zone, rule),
                   c.line.json, c.out);
    };
}

}  // namespace

// Built once on the first call; --mode accepts 0 to 3, and --rule accepts age or moonrise.
const Subcommand& SearchCommand() {
    static const Subcommand command{
        "search",
        "--from YYYY-MM-DDTHH:MM[:SS]\n--mode 0..3 [--lunar-day N] [--sign N] [--last-lunar-day "
        "N]\n"
        "[--lat DEG --lon DEG] [--rule age|moonrise]",
        "search lists the dates from --from on, up to 2100, as the window's date\n"
        "search finds them: by lunar day (mode 0), by sign (1), by both (2), or by a\n"
        "period of lunar days in a sign (3); its --lunar-day is a lunar day's number\n"
        "and its lunar-day rule is --rule.\n",
        {{"--from", {}},
         {"--mode", {"0", "1", "2", "3"}},
         {"--lunar-day", {}},
         {"--sign", {}},
         {"--last-lunar-day", {}},
         {"--rule", {"age", "moonrise"}},
         {"--lat", {}},
         {"--lon", {}}},
        true,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
