/*
 * Reads and checks the option values of a parsed CommandLine and turns the Moon's results into
 * text and JSON. Any bad value throws BadInput with one line that names the option and quotes the
 * text. Integers are checked for syntax first and range second; dates go through ParseIsoDateTime
 * and then the year check. The Read functions only look at the command line. The Resolve functions
 * take what was read and fall back to the window's readers, then to fixed defaults (age,
 * DefaultPlace, Modern). The JSON helpers convert UT instants to local ISO text and round numbers
 * so they print without long tails.
 */
#include "CommonOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/DateText.h"

namespace noctiva::tools {

// The digit check runs before from_chars because from_chars stops at the first non-digit and would
// accept "12x" as 12.
long ParseInteger(const std::string& option, const std::string& text, long lo, long hi) {
    // The sign is skipped for parsing and applied below, so "+" alone fails the size check (1 is
    // not more than 1).
    const size_t first = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const bool digits =
        text.size() > first &&
        std::all_of(text.begin() + first, text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        throw BadInput("option " + option +
                       " needs a whole number (digits with an optional + or - in front), got '" +
                       text + "'");
    }
    long v = 0;
    // Only the digits are parsed, so v is never negative here. A value too large for long sets ec,
    // which the range check below reports.
    const auto [end, ec] = std::from_chars(text.data() + first, text.data() + text.size(), v);
    // text[0] exists because the digit check needs at least one character.
    if (text[0] == '-') {
        v = -v;  // the sign counts before the range check: "-1" is below 0
    }
    // For example, lo 1, hi 12 and text "13" gives "must lie between 1 and 12, got 13".
    if (ec != std::errc() || v < lo || v > hi) {
        throw BadInput("option " + option + " must lie between " + std::to_string(lo) + " and " +
                       std::to_string(hi) + ", got " + text);
    }
    return v;
}

// A missing option names the command. A present but bad value gets ParseInteger's message naming
// the option.
long RequiredInteger(const CommandLine& line, const std::string& option, long lo, long hi) {
    const auto it = line.values.find(option);
    if (it == line.values.end()) {
        throw BadInput("the command " + line.command + " needs " + option);
    }
    return ParseInteger(option, it->second, lo, hi);
}

long OptionalInteger(const CommandLine& line, const std::string& option, long lo, long hi,
                     long fallback) {
    // The fallback is returned as it is, without being checked against lo and hi.
    return line.Has(option) ? RequiredInteger(line, option, lo, hi) : fallback;
}

namespace {

// The message spells the range as literal text, so it has to change together with kFirstYear and
// kLastYear.
core::DateSerial WithinYears(core::DateSerial d, const std::string& text) {
    const core::CivilTime c = core::CivilFromSerial(d);
    if (c.year < kFirstYear || c.year > kLastYear) {
        throw BadInput("the date " + text + " lies outside 1900-01-01 to 2100-12-31");
    }
    return d;
}

}  // namespace

core::DateSerial ParseInstant(const std::string& option, const std::string& text) {
    const auto d = core::ParseIsoDateTime(text);
    if (!d) {
        throw BadInput("option " + option + " needs a date as YYYY-MM-DDTHH:MM[:SS], got '" + text +
                       "'");
    }
    return WithinYears(*d, text);
}

core::DateSerial ParseDate(const std::string& option, const std::string& text) {
    // Only exactly ten characters are tried, so "2024-05-01T12:00" is refused here even though
    // ParseInstant takes it. "2024-05-01" is parsed as "2024-05-01T00:00", local midnight.
    const auto d = text.size() == 10 ? core::ParseIsoDateTime(text + "T00:00") : std::nullopt;
    if (!d) {
        throw BadInput("option " + option + " needs a date as YYYY-MM-DD, got '" + text + "'");
    }
    return WithinYears(*d, text);
}

std::pair<core::DateSerial, core::DateSerial> RequiredDateRange(const CommandLine& line) {
    // Presence is checked first, --from before --to, so a missing option is reported before any
    // bad date.
    for (const char* option : {"--from", "--to"}) {
        if (!line.Has(option)) {
            throw BadInput("the command " + line.command + " needs " + option);
        }
    }
    const std::string& from = line.values.at("--from");
    const std::string& to = line.values.at("--to");
    const core::DateSerial fromDate = ParseDate("--from", from);
    const core::DateSerial toDate = ParseDate("--to", to);
    // Equal dates pass and make a range of one day.
    if (toDate < fromDate) {
        throw BadInput("the date of --to (" + to + ") lies before the date of --from (" + from +
                       ")");
    }
    return {fromDate, toDate};
}

PlaceAndRule ReadPlaceAndRule(const CommandLine& line, const std::string& ruleOption) {
    PlaceAndRule given;
    const auto lat = line.values.find("--lat");
    const auto lon = line.values.find("--lon");
    // Compares the two "missing" flags, so this throws only when exactly one of the pair is given.
    if ((lat == line.values.end()) != (lon == line.values.end())) {
        throw BadInput("options --lat and --lon go together: give both or neither");
    }
    if (lat != line.values.end()) {
        const auto la = core::ParseLatitude(lat->second);
        if (!la) {
            throw BadInput(
                "option --lat needs a latitude in decimal degrees from -90 to 90 (north "
                "positive), got '" +
                lat->second + "'");
        }
        const auto lo = core::ParseLongitude(lon->second);
        if (!lo) {
            throw BadInput(
                "option --lon needs a longitude in decimal degrees from -180 to 180 (east "
                "positive), got '" +
                lon->second + "'");
        }
        // The place has an empty name, so PlaceText shows only the coordinates and PlaceJson gives
        // a null name.
        given.place = core::MakePlace("", *la, *lo);
    }
    if (const auto rule = line.values.find(ruleOption); rule != line.values.end()) {
        // The match is exact and case-sensitive: "Age" is refused.
        if (rule->second == "age") {
            given.rule = core::LunarDayRuleKind::Age;
        } else if (rule->second == "moonrise") {
            given.rule = core::LunarDayRuleKind::Moonrise;
        } else {
            throw BadInput("option " + ruleOption + " needs age or moonrise, got '" + rule->second +
                           "'");
        }
    }
    return given;
}

core::LunarDayRuleKind ResolveRule(const PlaceAndRule& given, const RuleReader& readRule) {
    if (given.rule) {
        return *given.rule;
    }
    // An empty reader means by age. A reader that is set is asked only when no rule was given.
    return readRule ? readRule() : core::LunarDayRuleKind::Age;
}

core::Place ResolvePlace(const PlaceAndRule& given, const PlaceReader& readPlace) {
    if (given.place) {
        return *given.place;
    }
    if (readPlace) {
        // A reader that returns nothing falls through to the zone's own city, just as an empty
        // reader does.
        if (auto place = readPlace()) {
            return *place;
        }
    }
    return core::DefaultPlace();
}

core::LunarDayRule ResolveLunarDayRule(const PlaceAndRule& given, const WindowReaders& window,
                                       bool placeNeeded) {
    core::LunarDayRule rule;
    rule.kind = ResolveRule(given, window.rule);
    // The place is resolved, and the place reader called, only when needed. Otherwise rule.place
    // keeps what LunarDayRule starts with.
    if (placeNeeded || rule.kind == core::LunarDayRuleKind::Moonrise) {
        rule.place = ResolvePlace(given, window.place);
    }
    return rule;
}

std::optional<core::VoidConvention> ReadConvention(const CommandLine& line) {
    const auto given = line.values.find("--convention");
    if (given == line.values.end()) {
        return std::nullopt;
    }
    // The key text is mapped by ConventionFromKey; anything it does not know is bad input.
    const auto convention = core::ConventionFromKey(given->second);
    if (!convention) {
        throw BadInput("option --convention needs modern or classical, got '" + given->second +
                       "'");
    }
    return convention;
}

core::VoidConvention ResolveConvention(const std::optional<core::VoidConvention>& given,
                                       const ConventionReader& readConvention) {
    if (given) {
        return *given;
    }
    if (readConvention) {
        if (auto c = readConvention()) {
            return *c;
        }
    }
    return core::VoidConvention::Modern;
}

core::DateSerial NowLocal(const core::ZoneSource& zone) {
    return core::UTToLocal(core::NowUniversal(), zone);
}

std::pair<core::DateSerial, core::DateSerial> LocalDatesAsUt(core::DateSerial fromDate,
                                                             core::DateSerial toDate,
                                                             const core::TimeConverter& conv) {
    // The end is the local midnight after toDate, passed as day + 1 of its civil date, which for
    // 31 January is day 32. For --from and --to both 2024-03-01, the stretch is one whole local
    // day.
    const core::CivilTime last = core::CivilFromSerial(toDate);
    return {conv.LocalToUT(fromDate),
            conv.LocalToUT(core::SerialFromCivil(last.year, last.month, last.day + 1))};
}

nlohmann::ordered_json LocalJson(const std::optional<core::DateSerial>& ut,
                                 const core::TimeConverter& conv) {
    return ut ? nlohmann::ordered_json(core::FormatIsoDateTime(conv.UTToLocal(*ut)))
              : nlohmann::ordered_json();
}

double Rounded(double x, double unit) {
    // For example, Rounded(12.3456, 0.01) is round(1234.56) * 0.01, about 12.35.
    return std::round(x / unit) * unit;
}

nlohmann::ordered_json PlaceJson(const core::Place& place) {
    nlohmann::ordered_json j;
    // An empty name becomes null, not "".
    j["name"] = place.name.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(place.name);
    // To the millionth of a degree (about 10 cm): the zone table's seconds of
    // arc are not to be printed as 17 digits.
    j["lat"] = std::round(place.latitude * 1e6) / 1e6;
    j["lon"] = std::round(place.longitude * 1e6) / 1e6;
    return j;
}

std::string PlaceText(const core::Place& place) {
    char coords[64];
    // Four decimals with a UTF-8 degree sign; (55.75583, 37.6173) prints "55.7558° 37.6173°". The
    // 64-byte buffer holds even -90.0000° -180.0000°.
    std::snprintf(coords, sizeof coords, "%.4f° %.4f°", place.latitude, place.longitude);
    return place.name.empty() ? coords : place.name + ", " + coords;
}

namespace {

// An event as ISO local time, null when there is none.
nlohmann::ordered_json EventJson(const std::optional<core::SkyEvent>& e,
                                 const core::TimeConverter& conv) {
    return e ? nlohmann::ordered_json(core::FormatIsoDateTime(conv.UTToLocal(e->ut)))
             : nlohmann::ordered_json();
}

nlohmann::ordered_json AltitudeJson(const std::optional<core::SkyEvent>& e) {
    // Altitude is rounded to hundredths: 34.567 gives 34.57.
    return e ? nlohmann::ordered_json(std::round(e->altitude * 100) / 100)
             : nlohmann::ordered_json();
}

// Every event of a kind as ISO local times; transits as objects with the
// altitude.
nlohmann::ordered_json EventsJson(const core::MoonDay& day, core::SkyEventKind kind,
                                  const core::TimeConverter& conv) {
    // An empty array, not null, when the day has no event of this kind.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const core::SkyEvent& e : day.EventsOf(kind)) {
        // Only transits carry an altitude, so only they become objects {at, altitude}; rises and
        // sets stay bare strings.
        if (kind == core::SkyEventKind::Transit) {
            nlohmann::ordered_json t;
            t["at"] = EventJson(e, conv);
            t["altitude"] = AltitudeJson(e);
            list.push_back(t);
        } else {
            list.push_back(EventJson(e, conv));
        }
    }
    return list;
}

}  // namespace

// Near the poles a date may have two rises or two sets.
void AddSkyJson(nlohmann::ordered_json& j, const core::MoonDay& day,
                const core::TimeConverter& conv) {
    // The single fields come from day.rise, day.transit and day.set; the lists come from EventsOf,
    // so both shapes are always present.
    j["moonrise"] = EventJson(day.rise, conv);
    j["moon_transit"] = EventJson(day.transit, conv);
    j["moon_transit_altitude"] = AltitudeJson(day.transit);
    j["moonset"] = EventJson(day.set, conv);
    j["moonrises"] = EventsJson(day, core::SkyEventKind::Rise, conv);
    j["moon_transits"] = EventsJson(day, core::SkyEventKind::Transit, conv);
    j["moonsets"] = EventsJson(day, core::SkyEventKind::Set, conv);
}

}  // namespace noctiva::tools
