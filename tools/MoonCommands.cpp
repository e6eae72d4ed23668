#include "MoonCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "Output.h"
#include "core/DateText.h"
#include "core/MoonSky.h"
#include "core/Place.h"
#include "core/Report.h"
#include "core/Spans.h"
#include "core/Zodiac.h"
#include "core/ZoneCheck.h"
#include "descriptions/Packages.h"
#include "descriptions/PageText.h"

namespace noctiva::tools {

namespace core = noctiva::core;

namespace {

constexpr const char* kUsage =
    "usage: noctiva-moon [--json] [--utc-offset MINUTES] report [--at YYYY-MM-DDTHH:MM[:SS]]\n"
    "                    [--lat DEG --lon DEG] [--lunar-day age|moonrise]\n"
    "       noctiva-moon [--json] [--utc-offset MINUTES] month --year Y --month M\n"
    "                    [--lat DEG --lon DEG] [--lunar-day age|moonrise]\n"
    "       noctiva-moon [--json] [--utc-offset MINUTES] search --from YYYY-MM-DDTHH:MM[:SS]\n"
    "                    --mode 0..3 [--lunar-day N] [--sign N] [--last-lunar-day N]\n"
    "                    [--lat DEG --lon DEG] [--rule age|moonrise]\n"
    "       noctiva-moon [--json] [--utc-offset MINUTES] page [--at YYYY-MM-DDTHH:MM[:SS]]\n"
    "                    [--package FILE] [--font-size 0..4]\n"
    "                    [--lat DEG --lon DEG] [--lunar-day age|moonrise]\n"
    "       noctiva-moon [--json] [--utc-offset MINUTES] rise --from YYYY-MM-DD --to YYYY-MM-DD\n"
    "                    [--lat DEG --lon DEG]\n"
    "       noctiva-moon [--utc-offset MINUTES] ics --from YYYY-MM-DD --to YYYY-MM-DD\n"
    "                    [--what phases,days,signs,notes,rises] [--output FILE]\n"
    "                    [--lat DEG --lon DEG] [--lunar-day age|moonrise]\n"
    "       noctiva-moon sync [--url URL --user NAME] [--password-command CMD]\n"
    "       noctiva-moon -h | --help\n"
    "Times are local: in the system zone, or MINUTES east of Greenwich (-1440 to 1440).\n"
    "The place is --lat and --lon, both given, in decimal degrees (north and east\n"
    "positive, such as 55.7558 and 37.6173); else the place chosen in the window;\n"
    "else the system zone's own city. The lunar day counts whole days of the\n"
    "Moon's age (age) or runs from one moonrise at the place to the next\n"
    "(moonrise: the 1st from the new moon to the first moonrise); without\n"
    "--lunar-day, the rule chosen in the window, else age. search takes the rule\n"
    "as --rule, its --lunar-day being a lunar day's number.\n"
    "rise prints every moonrise, upper transit with the Moon's altitude and\n"
    "moonset of each local date from one to another (both included), or says\n"
    "that the Moon stays above or below the horizon all day.\n"
    "page prints the description page of that instant as the window shows it, from\n"
    "the package FILE or else the first package found.\n"
    "ics writes an iCalendar file on standard output, or with --output into FILE,\n"
    "replaced only once the whole calendar is written: new and full moons, the\n"
    "start of each lunar day, each entry of the Moon into a sign and the notes of\n"
    "the window's settings file, from one local date to another (both included;\n"
    "these four kinds unless --what names some); rises adds each moonrise and\n"
    "moonset at the place.\n"
    "sync syncs the notes with a CalDAV server (noctiva-moon sync --help).\n"
    "Each option is given at most once. Numbers are digits with an optional + or -\n"
    "in front and nothing else, no spaces.\n"
    "-h or --help anywhere, also where a value belongs, prints this usage.\n"
    "Exit status: 0 done, 2 bad input (one line on stderr), 1 any other failure,\n"
    "such as output that could not be written (one line on stderr).\n";

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string command;
    bool json = false;
    std::optional<int> utcOffset;
    std::map<std::string, std::string> values;  // command options by name
};

const std::map<std::string, std::vector<std::string>>& CommandOptions() {
    static const std::map<std::string, std::vector<std::string>> options = {
        {"report", {"--at", "--lat", "--lon", "--lunar-day"}},
        {"month", {"--year", "--month", "--lat", "--lon", "--lunar-day"}},
        {"search",
         {"--from", "--mode", "--lunar-day", "--sign", "--last-lunar-day", "--rule", "--lat",
          "--lon"}},
        {"page", {"--at", "--package", "--font-size", "--lat", "--lon", "--lunar-day"}},
        {"rise", {"--from", "--to", "--lat", "--lon"}},
        {"ics", {"--from", "--to", "--what", "--output", "--lat", "--lon", "--lunar-day"}},
    };
    return options;
}

bool IsOption(const std::string& a) {
    return a.size() > 1 && a[0] == '-';
}

bool IsCommandOption(const std::string& command, const std::string& a) {
    const auto it = CommandOptions().find(command);
    return it != CommandOptions().end() &&
           std::find(it->second.begin(), it->second.end(), a) != it->second.end();
}

bool TakesValue(const std::string& a) {
    if (a == "--utc-offset") {
        return true;
    }
    for (const auto& [command, options] : CommandOptions()) {
        if (IsCommandOption(command, a)) {
            return true;
        }
    }
    return false;
}

// -h or --help anywhere, also where the value of another option belongs: no
// value of any option can be either (a file of that name is given as ./-h).
bool AsksForHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a) { return a == "-h" || a == "--help"; });
}

// Every number is an optional sign and decimal digits, nothing else.
long ParseInteger(const std::string& option, const std::string& text, long lo, long hi) {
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
    const auto [end, ec] = std::from_chars(text.data() + first, text.data() + text.size(), v);
    if (text[0] == '-') {
        v = -v;  // the sign counts before the range check: "-1" is below 0
    }
    if (ec != std::errc() || v < lo || v > hi) {
        throw BadInput("option " + option + " must lie between " + std::to_string(lo) + " and " +
                       std::to_string(hi) + ", got " + text);
    }
    return v;
}

Options ParseArgs(const std::vector<std::string>& args) {
    Options o;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                throw BadInput("option " + a + " needs a value");
            }
            return args[++i];
        };
        if (!IsOption(a)) {
            if (!o.command.empty()) {
                throw BadInput("unexpected argument '" + a + "'");
            }
            if (CommandOptions().count(a) == 0) {
                throw BadInput("unknown command '" + a +
                               "' (report, month, search, page, rise or ics)");
            }
            o.command = a;
            continue;
        }
        if (a != "--json" && !TakesValue(a)) {
            throw BadInput("unknown option " + a);
        }
        if (a != "--json" && a != "--utc-offset" && !IsCommandOption(o.command, a)) {
            throw BadInput(o.command.empty()
                               ? "option " + a + " belongs after its command"
                               : "unknown option " + a + " for the command " + o.command);
        }
        if (!seen.insert(a).second) {
            throw BadInput("option " + a + " given twice");
        }
        if (a == "--json") {
            o.json = true;
        } else if (a == "--utc-offset") {
            o.utcOffset = static_cast<int>(ParseInteger(a, value(), -24 * 60, 24 * 60));
        } else {
            o.values[a] = value();
        }
    }
    if (o.command == "ics" && o.json) {
        throw BadInput("the command ics writes iCalendar, --json does not apply to it");
    }
    if (o.command.empty()) {
        throw BadInput("no command given (report, month, search, page, rise or ics)");
    }
    return o;
}

// The first and the last instant the window can show.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

core::DateSerial ParseInstant(const std::string& option, const std::string& text) {
    const auto d = core::ParseIsoDateTime(text);
    if (!d) {
        throw BadInput("option " + option + " needs a date as YYYY-MM-DDTHH:MM[:SS], got '" + text +
                       "'");
    }
    const core::CivilTime c = core::CivilFromSerial(*d);
    if (c.year < kFirstYear || c.year > kLastYear) {
        throw BadInput("the date " + text + " lies outside 1900-01-01 to 2100-12-31");
    }
    return *d;
}

// A local date, "YYYY-MM-DD", within the dates the window can show.
core::DateSerial ParseDate(const std::string& option, const std::string& text) {
    const auto d = text.size() == 10 ? core::ParseIsoDateTime(text + "T00:00") : std::nullopt;
    if (!d) {
        throw BadInput("option " + option + " needs a date as YYYY-MM-DD, got '" + text + "'");
    }
    const core::CivilTime c = core::CivilFromSerial(*d);
    if (c.year < kFirstYear || c.year > kLastYear) {
        throw BadInput("the date " + text + " lies outside 1900-01-01 to 2100-12-31");
    }
    return *d;
}

long RequiredInteger(const Options& o, const std::string& option, long lo, long hi) {
    const auto it = o.values.find(option);
    if (it == o.values.end()) {
        throw BadInput("the command " + o.command + " needs " + option);
    }
    return ParseInteger(option, it->second, lo, hi);
}

long OptionalInteger(const Options& o, const std::string& option, long lo, long hi, long def) {
    if (o.values.count(option) == 0) {
        return def;
    }
    return RequiredInteger(o, option, lo, hi);
}

core::DateSerial NowLocal(const core::ZoneSource& zone) {
    return core::UTToLocal(core::NowUniversal(), zone);
}

std::string WaxWaneWord(int code) {
    switch (code) {
        case 2:
            return "растущая";
        case 4:
            return "убывающая";
        default:
            return "нет данных";
    }
}

// The lines of a CR LF text joined by another separator.
std::string JoinLines(const std::string& crlf, const std::string& separator) {
    std::string s;
    for (size_t i = 0; i < crlf.size(); ++i) {
        if (crlf.compare(i, 2, "\r\n") == 0) {
            s += separator;
            ++i;
        } else {
            s += crlf[i];
        }
    }
    return s;
}

nlohmann::ordered_json PlaceJson(const core::Place& place) {
    nlohmann::ordered_json j;
    j["name"] = place.name.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(place.name);
    // To the millionth of a degree (about 10 cm): the zone table's seconds of
    // arc are not to be printed as 17 digits.
    j["lat"] = std::round(place.latitude * 1e6) / 1e6;
    j["lon"] = std::round(place.longitude * 1e6) / 1e6;
    return j;
}

// "Москва, 55.7558° 37.6173°"; the coordinates alone for a place without a name.
std::string PlaceText(const core::Place& place) {
    char coords[64];
    std::snprintf(coords, sizeof coords, "%.4f° %.4f°", place.latitude, place.longitude);
    return place.name.empty() ? coords : place.name + ", " + coords;
}

// An event as ISO local time, null when there is none.
nlohmann::ordered_json EventJson(const std::optional<core::SkyEvent>& e,
                                 const core::TimeConverter& conv) {
    return e ? nlohmann::ordered_json(core::FormatIsoDateTime(conv.UTToLocal(e->ut)))
             : nlohmann::ordered_json();
}

nlohmann::ordered_json AltitudeJson(const std::optional<core::SkyEvent>& e) {
    return e ? nlohmann::ordered_json(std::round(e->altitude * 100) / 100)
             : nlohmann::ordered_json();
}

// Every event of a kind as ISO local times; transits as objects with the
// altitude.
nlohmann::ordered_json EventsJson(const core::MoonDay& day, core::SkyEventKind kind,
                                  const core::TimeConverter& conv) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const core::SkyEvent& e : day.EventsOf(kind)) {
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

// The day's first rise, transit and set (null when there is none), then
// every one of each kind: near the poles a date may have two rises or two
// sets.
void AddSkyJson(nlohmann::ordered_json& j, const core::MoonDay& day,
                const core::TimeConverter& conv) {
    j["moonrise"] = EventJson(day.rise, conv);
    j["moon_transit"] = EventJson(day.transit, conv);
    j["moon_transit_altitude"] = AltitudeJson(day.transit);
    j["moonset"] = EventJson(day.set, conv);
    j["moonrises"] = EventsJson(day, core::SkyEventKind::Rise, conv);
    j["moon_transits"] = EventsJson(day, core::SkyEventKind::Transit, conv);
    j["moonsets"] = EventsJson(day, core::SkyEventKind::Set, conv);
}

core::MoonDay MoonDayOfLocal(const core::Place& place, core::DateSerial local,
                             const core::TimeConverter& conv) {
    const core::CivilTime c = core::CivilFromSerial(local);
    return core::MoonDayAt(place, c.year, c.month, c.day, conv);
}

void PrintReport(const core::DayReport& r, const core::ZoneSource& zone,
                 const core::LunarDayRule& rule, bool json, std::ostream& out) {
    // Each boundary in the local time in force at its own instant.
    const core::TimeConverter conv(zone);
    const core::LunarDaySpan day = core::LunarDaySpanOf(r.ut, rule);
    const core::MoonDay sky = MoonDayOfLocal(rule.place, r.local, conv);
    const core::SignSpan sign = core::SignSpanOf(r.ut);
    const core::DateSerial dayStart = conv.UTToLocal(day.start);
    const core::DateSerial dayEnd = conv.UTToLocal(day.end);
    const core::DateSerial signStart = conv.UTToLocal(sign.start);
    const core::DateSerial signEnd = conv.UTToLocal(sign.end);
    if (json) {
        nlohmann::ordered_json j;
        j["at"] = core::FormatIsoDateTime(r.local);
        j["lunar_day"] = r.lunarDay;
        j["lunar_day_start"] = core::FormatIsoDateTime(dayStart);
        j["lunar_day_end"] = core::FormatIsoDateTime(dayEnd);
        j["age"] = r.age;
        j["phase_angle"] = r.phaseAngle;
        j["illumination"] = r.illumination;
        j["visibility_text"] = r.visibilityText;
        j["wax_wane"] = r.waxWane;
        j["phase_class"] = r.phaseClass;
        j["phase_text"] = JoinLines(r.phaseText, "\n");
        j["prev_new_moon"] = core::FormatIsoDateTime(r.prevNewMoon);
        j["next_new_moon"] = core::FormatIsoDateTime(r.nextNewMoon);
        j["prev_full_moon"] = core::FormatIsoDateTime(r.prevFullMoon);
        j["next_full_moon"] = core::FormatIsoDateTime(r.nextFullMoon);
        j["longitude"] = r.longitude;
        j["sign"] = r.sign;
        j["sign_start"] = core::FormatIsoDateTime(signStart);
        j["sign_end"] = core::FormatIsoDateTime(signEnd);
        j["position_text"] = r.positionText;
        j["quality_text"] = r.qualityText;
        j["rise_text"] = r.riseText;
        j["pages"] = r.pages;
        j["lunar_day_rule"] = rule.kind == core::LunarDayRuleKind::Moonrise ? "moonrise" : "age";
        j["place"] = PlaceJson(rule.place);
        AddSkyJson(j, sky, conv);
        out << j.dump(2) << "\n";
        return;
    }
    const core::MoonDayTexts sk = core::MoonDayTextsOf(sky, conv);
    char age[32];
    std::snprintf(age, sizeof age, "%.4f", r.age);
    char angle[32];
    std::snprintf(angle, sizeof angle, "%.2f", static_cast<double>(r.phaseAngle));
    out << "Луна на " << core::FormatDateTime(r.local) << "\n"
        << "Лунный день:           " << r.lunarDay
        << (rule.kind == core::LunarDayRuleKind::Moonrise ? " (от восхода Луны)" : "") << "\n"
        << "Лунный день длится:    с " << core::FormatDateTime(dayStart) << " до "
        << core::FormatDateTime(dayEnd) << "\n"
        << "Возраст Луны:          " << age << " сут.\n"
        << "Фазовый угол:          " << angle << "°\n"
        << r.visibilityText << "\n"
        << "Луна:                  " << WaxWaneWord(r.waxWane) << "\n"
        << "Фаза дня:              " << JoinLines(r.phaseText, ", ") << "\n"
        << "Предыдущее новолуние:  " << core::FormatDateTime(r.prevNewMoon) << "\n"
        << "Следующее новолуние:   " << core::FormatDateTime(r.nextNewMoon) << "\n"
        << "Предыдущее полнолуние: " << core::FormatDateTime(r.prevFullMoon) << "\n"
        << "Следующее полнолуние:  " << core::FormatDateTime(r.nextFullMoon) << "\n"
        << "Положение Луны:        " << r.positionText << "\n"
        << core::MoonInSignText(r.sign) << ": с " << core::FormatDateTime(signStart) << " до "
        << core::FormatDateTime(signEnd) << "\n"
        << "Луна " << (r.vn == 1 ? "восходящая" : "нисходящая") << ", " << r.qualityText << "\n"
        << "Место:                 " << PlaceText(rule.place) << "\n"
        << "Восход Луны:           " << sk.rise << "\n"
        << "Кульминация Луны:      " << sk.transit << "\n"
        << "Заход Луны:            " << sk.set << "\n";
}

// The rises, transits and sets of each local date from one to another.
void PrintRises(core::DateSerial fromDate, core::DateSerial toDate, const core::Place& place,
                const core::ZoneSource& zone, bool json, std::ostream& out) {
    const core::TimeConverter conv(zone);
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    if (!json) {
        out << "Место: " << PlaceText(place) << "\n"
            << "Дата        Восход Луны       Кульминация       Заход Луны\n";
    }
    const core::CivilTime last = core::CivilFromSerial(toDate);
    const core::DateSerial end = core::SerialFromCivil(last.year, last.month, last.day + 1);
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
            j["all_day"] = d.alwaysUp()     ? nlohmann::ordered_json("up")
                           : d.alwaysDown() ? nlohmann::ordered_json("down")
                                            : nlohmann::ordered_json();
            days.push_back(j);
        } else {
            const core::MoonDayTexts t = core::MoonDayTextsOf(d, conv);
            // Columns of 18 characters, counted in characters, not bytes.
            auto column = [](const std::string& text) {
                size_t chars = 0;
                for (unsigned char ch : text) {
                    chars += (ch & 0xc0) != 0x80 ? 1 : 0;
                }
                return text + std::string(chars < 18 ? 18 - chars : 1, ' ');
            };
            out << core::FormatDateMinute(date).substr(0, 10) << "  ";
            if (!t.allDay.empty()) {
                // One text for the rise and set columns, then the transit.
                out << t.allDay << (d.transit ? ", кульминация " + t.transit : "") << "\n";
            } else {
                out << column(t.rise) << column(t.transit) << t.set << "\n";
            }
        }
        c = core::CivilFromSerial(core::SerialFromCivil(c.year, c.month, c.day + 1));
    }
    if (json) {
        nlohmann::ordered_json j;
        j["place"] = PlaceJson(place);
        j["days"] = days;
        out << j.dump(2) << "\n";
    }
}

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
        for (int s : c.Signs()) {
            signs += (signs.empty() ? "" : " → ") + core::SignName(s);
        }
        char line[64];
        std::snprintf(line, sizeof line, "%5d  %-11s  ", c.day, c.MoonDaysText().c_str());
        out << line << signs << "\n";
    }
}

// A command with every input checked.
struct Request {
    std::optional<core::DateSerial> at;  // report: the instant; search: the start
    int year = 0;
    int month = 0;
    core::SearchMode mode = core::SearchMode::LunarDay;
    int md1 = 1;
    int z1 = 1;
    int md2 = 1;
    std::string package;  // page: the package file, "" for the first one found
    int fontSize = descriptions::kDefaultFontSizeItem;
    calendar::CalendarRequest calendar;  // ics
    bool rises = false;                  // ics: --what names rises
    bool kindsGiven = false;             // ics: --what was given
    std::string outputFile;              // ics: --output, "" for standard output
    std::optional<core::Place> place;    // --lat and --lon
    // --lunar-day (--rule of search); nothing for the window's rule.
    std::optional<core::LunarDayRuleKind> rule;
    core::DateSerial fromDate = 0;  // rise
    core::DateSerial toDate = 0;    // rise
};

// --lat and --lon, both or neither; the lunar-day rule, --lunar-day of the
// commands that count lunar days and --rule of search (whose --lunar-day is a
// lunar day's number).
void CheckPlaceAndRule(const Options& o, Request& r) {
    const auto lat = o.values.find("--lat");
    const auto lon = o.values.find("--lon");
    if ((lat == o.values.end()) != (lon == o.values.end())) {
        throw BadInput("options --lat and --lon go together: give both or neither");
    }
    if (lat != o.values.end()) {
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
        r.place = core::MakePlace("", *la, *lo);
    }
    const std::string ruleOption = o.command == "search" ? "--rule" : "--lunar-day";
    if (const auto rule = o.values.find(ruleOption); rule != o.values.end()) {
        if (rule->second == "age") {
            r.rule = core::LunarDayRuleKind::Age;
        } else if (rule->second == "moonrise") {
            r.rule = core::LunarDayRuleKind::Moonrise;
        } else {
            throw BadInput("option " + ruleOption + " needs age or moonrise, got '" + rule->second +
                           "'");
        }
    }
}

Request CheckInputs(const Options& o) {
    Request r;
    CheckPlaceAndRule(o, r);
    if (o.command == "report" || o.command == "page") {
        const auto at = o.values.find("--at");
        if (at != o.values.end()) {
            r.at = ParseInstant("--at", at->second);
        }
        r.fontSize =
            static_cast<int>(OptionalInteger(o, "--font-size", 0, descriptions::kFontSizeItems - 1,
                                             descriptions::kDefaultFontSizeItem));
        if (const auto p = o.values.find("--package"); p != o.values.end()) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(p->second, ec)) {
                throw BadInput("option --package needs a package file, got '" + p->second + "'");
            }
            r.package = p->second;
        }
    } else if (o.command == "ics") {
        for (const char* option : {"--from", "--to"}) {
            if (o.values.count(option) == 0) {
                throw BadInput(std::string("the command ics needs ") + option);
            }
        }
        r.calendar.fromDate = ParseDate("--from", o.values.at("--from"));
        r.calendar.toDate = ParseDate("--to", o.values.at("--to"));
        if (r.calendar.toDate < r.calendar.fromDate) {
            throw BadInput("the date of --to (" + o.values.at("--to") +
                           ") lies before the date of --from (" + o.values.at("--from") + ")");
        }
        if (const auto what = o.values.find("--what"); what != o.values.end()) {
            const auto kinds = calendar::ParseCalendarWhat(what->second);
            if (!kinds) {
                throw BadInput(
                    "option --what needs kinds from phases, days, signs, notes and rises "
                    "joined by commas, got '" +
                    what->second + "'");
            }
            r.calendar.kinds = kinds->kinds;
            r.rises = kinds->rises;
            r.kindsGiven = true;
        }
        if (const auto output = o.values.find("--output"); output != o.values.end()) {
            if (output->second.empty()) {
                throw BadInput("option --output needs a file name");
            }
            r.outputFile = output->second;
        }
    } else if (o.command == "rise") {
        for (const char* option : {"--from", "--to"}) {
            if (o.values.count(option) == 0) {
                throw BadInput(std::string("the command rise needs ") + option);
            }
        }
        r.fromDate = ParseDate("--from", o.values.at("--from"));
        r.toDate = ParseDate("--to", o.values.at("--to"));
        if (r.toDate < r.fromDate) {
            throw BadInput("the date of --to (" + o.values.at("--to") +
                           ") lies before the date of --from (" + o.values.at("--from") + ")");
        }
    } else if (o.command == "month") {
        r.year = static_cast<int>(RequiredInteger(o, "--year", kFirstYear, kLastYear));
        r.month = static_cast<int>(RequiredInteger(o, "--month", 1, 12));
    } else {
        const auto from = o.values.find("--from");
        if (from == o.values.end()) {
            throw BadInput("the command search needs --from");
        }
        r.at = ParseInstant("--from", from->second);
        r.mode = static_cast<core::SearchMode>(RequiredInteger(o, "--mode", 0, 3));
        r.md1 = static_cast<int>(OptionalInteger(o, "--lunar-day", 0, 31, 1));
        r.z1 = static_cast<int>(OptionalInteger(o, "--sign", 1, 12, 1));
        r.md2 = static_cast<int>(OptionalInteger(o, "--last-lunar-day", 0, 31, 1));
    }
    return r;
}

// The folder of this program, where a build tree keeps its packages.
std::string ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// The page's control characters as the warnings write them ("\x1b"), so that
// a package cannot reach the terminal with them; tabs and line ends stay.
std::string EscapePageControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7f) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// The JSON writer escapes the controls below 0x20; DEL and the C1 controls
// (U+0080 to U+009F) it leaves raw, and they are escaped here. Either can only
// stand inside a string of the JSON text.
std::string EscapeJsonControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        unsigned code = 0;
        if (u == 0x7f) {
            code = u;
        } else if (u == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            code = static_cast<unsigned char>(text[++i]);
        } else {
            out += text[i];
            continue;
        }
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 0xf];
    }
    return out;
}

void PrintPage(const Request& r, const core::LunarDayRule& rule, bool json,
               const core::ZoneSource& zone, std::ostream& out, std::ostream& err) {
    std::string package = r.package;
    if (package.empty()) {
        const auto found = descriptions::FindPackages(
            descriptions::PackageFoldersFromEnvironment(ProgramFolder()));
        if (found.empty()) {
            throw std::runtime_error("no description package found");
        }
        package = found.front().path;
    }
    // The category is the file name without its last four characters.
    std::string category = std::filesystem::path(package).filename().string();
    category.resize(category.size() >= 4 ? category.size() - 4 : 0);
    const core::DateSerial local = r.at ? *r.at : NowLocal(zone);
    const core::DayReport report = core::ComputeDayReport(local, zone, rule);
    const descriptions::ComposedPage page =
        descriptions::ComposeFromPackage(package, descriptions::CodePointsOfUtf8(category), local,
                                         report.pages, descriptions::FontSizeOf(r.fontSize));
    // A package the user named that cannot be read at all is bad input; one
    // found in the package folders is only warned about.
    if (!r.package.empty() && !page.packageError.empty()) {
        throw BadInput("cannot read the package " + package + ": " + page.packageError);
    }
    for (const std::string& w : page.warnings) {
        err << "noctiva-moon: warning: " << w << "\n";  // escaped already
    }
    const std::string html = descriptions::PageAsUtf8(page.bytes);
    if (json) {
        nlohmann::ordered_json j;
        j["pages"] = page.pageNames;
        j["category"] = category;
        j["html"] = html;
        out << EscapeJsonControls(j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace))
            << "\n";
    } else {
        out << EscapePageControls(html);
    }
}

void PrintCalendar(Request r, const calendar::CalendarSky& sky, const core::ZoneSource& zone,
                   const NoteReader& readNotes, std::ostream& out, std::ostream& err) {
    std::vector<calendar::CalendarNote> notes;
    if (r.calendar.kinds.notes) {
        if (readNotes) {
            notes = readNotes();
        } else if (r.kindsGiven) {
            throw std::runtime_error(
                "this noctiva-moon cannot read the notes (built without the "
                "settings store)");
        } else {
            err << "noctiva-moon: warning: the notes are left out: this noctiva-moon cannot read "
                   "them\n";
            r.calendar.kinds.notes = false;
        }
    }
    const std::string text = *calendar::WriteMoonCalendar(r.calendar, zone, notes, {}, sky);
    if (r.outputFile.empty()) {
        out << text;
    } else {
        WriteOutputFile(r.outputFile, text);
    }
}

// The rule of --lunar-day (--rule of search), else the one chosen in the
// window, else by age.
core::LunarDayRuleKind ResolveRule(const Request& r, const RuleReader& readRule) {
    if (r.rule) {
        return *r.rule;
    }
    return readRule ? readRule() : core::LunarDayRuleKind::Age;
}

// The place of --lat and --lon, else the window's, else the zone's city.
core::Place ResolvePlace(const Request& r, const PlaceReader& readPlace) {
    if (r.place) {
        return *r.place;
    }
    if (readPlace) {
        if (auto place = readPlace()) {
            return *place;
        }
    }
    return core::DefaultPlace();
}

void Run(const Options& o, Request r, const core::ZoneSource& zone, const WindowReaders& window,
         std::ostream& out, std::ostream& err) {
    core::LunarDayRule rule;
    // rise counts no lunar days: it reads no rule.
    rule.kind = o.command == "rise" ? core::LunarDayRuleKind::Age : ResolveRule(r, window.rule);
    const bool needsPlace = o.command == "report" || o.command == "rise" ||
                            rule.kind == core::LunarDayRuleKind::Moonrise ||
                            (o.command == "ics" && r.rises);
    if (needsPlace) {
        rule.place = ResolvePlace(r, window.place);
    }
    if (o.command == "ics") {
        PrintCalendar(r, {r.rises, rule}, zone, window.notes, out, err);
    } else if (o.command == "page") {
        PrintPage(r, rule, o.json, zone, out, err);
    } else if (o.command == "report") {
        const core::DateSerial local = r.at ? *r.at : NowLocal(zone);
        PrintReport(core::ComputeDayReport(local, zone, rule), zone, rule, o.json, out);
    } else if (o.command == "rise") {
        PrintRises(r.fromDate, r.toDate, rule.place, zone, o.json, out);
    } else if (o.command == "month") {
        PrintMonth(r.year, r.month, core::ComputeMonthGrid(r.year, r.month, zone, rule), o.json,
                   out);
    } else {
        const std::vector<core::DateSerial> dates =
            core::FindDates(*r.at, r.mode, r.md1, r.z1, r.md2, zone, rule);
        if (o.json) {
            nlohmann::ordered_json j;
            std::vector<std::string> texts;
            texts.reserve(dates.size());
            for (core::DateSerial d : dates) {
                texts.push_back(core::FormatIsoDateTime(d));
            }
            j["dates"] = texts;
            out << j.dump(2) << "\n";
        } else {
            for (core::DateSerial d : dates) {
                out << core::FormatDateTime(d) << "\n";
            }
            out << "Найдено дат: " << dates.size() << "\n";
        }
    }
}

// Everything written must have arrived: a full disk or a closed standard
// output is a failure like any other, not a silent success.
int FinishOutput(std::ostream& out, std::ostream& err) {
    if (out.flush()) {
        return 0;
    }
    std::string reason;
    if (const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
        buffer != nullptr && buffer->error() != 0) {
        reason = std::string(": ") + std::strerror(buffer->error());
    }
    err << "noctiva-moon: cannot write the output" << reason << "\n";
    return 1;
}

}  // namespace

int RunMoonTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::string& zoneWarning, const WindowReaders& window) {
    // Arguments are echoed escaped: a bad one must not reach the terminal raw.
    try {
        if (AsksForHelp(args)) {
            out << kUsage;
            return FinishOutput(out, err);
        }
        const Options o = ParseArgs(args);
        const Request r = CheckInputs(o);
        std::unique_ptr<core::FixedZone> fixed;
        if (o.utcOffset) {
            fixed =
                std::make_unique<core::FixedZone>(core::FixedZone::EastOfGreenwich(*o.utcOffset));
        } else if (!zoneWarning.empty()) {
            err << "noctiva-moon: warning: " << zoneWarning << "\n";  // escaped already
        }
        Run(o, r, fixed ? *fixed : core::TheSystemZone(), window, out, err);
        return FinishOutput(out, err);
    } catch (const BadInput& e) {
        err << "noctiva-moon: " << core::EscapeControls(e.what()) << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << "noctiva-moon: " << core::EscapeControls(e.what()) << "\n";
        return 1;
    }
}

}  // namespace noctiva::tools
