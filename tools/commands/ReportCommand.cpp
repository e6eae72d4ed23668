// report: the Moon at an instant, as the window's day report shows it.

#include <cmath>
#include <cstdio>

#include "CommonOptions.h"
#include "core/Apsides.h"
#include "core/DateText.h"
#include "core/DaySky.h"
#include "core/Report.h"
#include "core/VoidOfCourse.h"
#include "core/Zodiac.h"
#include "ephemeris/LibnovaSky.h"

namespace noctiva::tools {

namespace {

// Maps the report's waxing/waning code to a word: 2 is waxing, 4 is waning, and any other value
// reads as no data.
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
    // Copies the text byte by byte and puts separator in place of each CR LF pair; a lone CR or LF
    // stays. For example, a CR LF b joined with ", " gives "a, b". At the last byte, compare sees
    // only one character, so it cannot match there.
    std::string s;
    for (size_t i = 0; i < crlf.size(); ++i) {
        if (crlf.compare(i, 2, "\r\n") == 0) {
            s += separator;
            // Skips the LF of the pair just replaced.
            ++i;
        } else {
            s += crlf[i];
        }
    }
    return s;
}

core::MoonDay MoonDayOfLocal(const core::Place& place, core::DateSerial local,
                             const core::TimeConverter& conv) {
    // Only the civil date of the local instant is used, so any time on the same date gives the
    // same rise, transit and set.
    const core::CivilTime c = core::CivilFromSerial(local);
    return core::MoonDayAt(place, c.year, c.month, c.day, conv);
}

void PrintReport(const core::DayReport& r, const core::ZoneSource& zone,
                 const core::LunarDayRule& rule, core::VoidConvention convention,
                 core::SupermoonRule supermoon, bool json, std::ostream& out) {
    // Each boundary in the local time in force at its own instant.
    const core::TimeConverter conv(zone);
    // The lunar-day and sign spans both hold the report's instant r.ut and come back in UT; the
    // four lines below turn their ends into local time.
    const core::LunarDaySpan day = core::LunarDaySpanOf(r.ut, rule);
    const core::MoonDay sky = MoonDayOfLocal(rule.place, r.local, conv);
    const core::SignSpan sign = core::SignSpanOf(r.ut);
    const core::DateSerial dayStart = conv.UTToLocal(day.start);
    const core::DateSerial dayEnd = conv.UTToLocal(day.end);
    const core::DateSerial signStart = conv.UTToLocal(sign.start);
    const core::DateSerial signEnd = conv.UTToLocal(sign.end);
    // The distance, the day's apsides, eclipses and supermoon, as the
    // window's report shows them.
    const core::DaySky daySky = core::ComputeDaySky(rule.place, r.local, conv, supermoon);
    // JSON writes all fields, the nested void and place included, and then returns; the text form
    // below formats the same report for reading.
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
        // The phase text's CR LF lines reach JSON joined by LF only, and the text form joined by
        // commas.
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
        const double km = daySky.distanceKm;
        // Distance is rounded to 0.1 km and the diameter to four decimals: 384399.87 km becomes
        // 3843998.7 after multiplying by ten, 3843999 after rounding, and 384399.9 after dividing.
        j["distance_km"] = std::round(km * 10) / 10;
        j["apparent_diameter_deg"] = std::round(core::MoonApparentDiameter(km) * 10000) / 10000;
        // Whether the day's full or new moon is a supermoon by the window's
        // rule; null while the rule is off.
        j["supermoon"] =
            daySky.supermoon ? nlohmann::ordered_json(*daySky.supermoon) : nlohmann::ordered_json();
        // void_of_course stays null unless the report found a void that holds its instant; then it
        // gives the void's local begin and end and the convention used.
        j["void_of_course"] = nullptr;
        if (r.voidNow) {
            nlohmann::ordered_json o;
            o["begin"] = core::FormatIsoDateTime(conv.UTToLocal(r.voidNow->beginUt));
            o["end"] = core::FormatIsoDateTime(conv.UTToLocal(r.voidNow->endUt));
            o["convention"] = core::ConventionKey(convention);
            j["void_of_course"] = o;
        }
        out << j.dump(2) << "\n";
        return;
    }
    // In the text form, rise, transit and set come as ready texts from the same MoonDay that the
    // JSON uses.
    const core::MoonDayTexts sk = core::MoonDayTextsOf(sky, conv);
    char age[32];
    // Age is printed with four decimals and the phase angle with two, through fixed 32-byte
    // buffers.
    std::snprintf(age, sizeof age, "%.4f", r.age);
    char angle[32];
    std::snprintf(angle, sizeof angle, "%.2f", static_cast<double>(r.phaseAngle));
    // The lunar-day line notes the moonrise rule only when that rule is in use; vn equal to 1
    // prints ascending, and any other value prints descending.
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
        << "Луна " << (r.vn == 1 ? "восходящая" : "нисходящая") << ", " << r.qualityText << "\n";
    // The day's voids; each ends where the fuller theory has the Moon enter
    // the next sign, which may lie minutes from the sign change above.
    for (const core::VoidOfCourse& v : r.voids) {
        out << core::VoidLine(v, conv) << ", " << core::LastAspectLine(v) << " (до входа Луны "
            << core::SignInText(v.nextSign) << " по полной теории)\n";
    }
    out << "Место:                 " << PlaceText(rule.place) << "\n"
        << "Восход Луны:           " << sk.rise << "\n"
        << "Кульминация Луны:      " << sk.transit << "\n"
        << "Заход Луны:            " << sk.set << "\n"
        << "Расстояние до Луны:    " << daySky.distanceText << "\n";
    // The day's event lines from DaySky follow the distance, one per line.
    for (const std::string& line : daySky.EventLines()) {
        out << line << "\n";
    }
}

Runner Prepare(const CommandLine& line) {
    const PlaceAndRule given = ReadPlaceAndRule(line, "--lunar-day");
    const auto convention = ReadConvention(line);
    std::optional<core::DateSerial> at;
    if (line.Has("--at")) {
        at = ParseInstant("--at", line.values.at("--at"));
    }
    // With no --at, the instant is taken when the runner runs, not when the options are parsed.
    return [given, convention, at](const RunContext& c) {
        const core::LunarDayRule rule = ResolveLunarDayRule(given, c.window, true);
        const core::DateSerial local = at ? *at : NowLocal(c.zone);
        const ephemeris::LibnovaSky planets;
        // planets lives only inside this call and voids holds its address, so the report must be
        // computed before the lambda returns, as it is here.
        const core::VoidChoice voids{&planets, ResolveConvention(convention, c.window.convention)};
        // Without a supermoon reader in the window, the rule is Off, which leaves the JSON
        // supermoon field null.
        const core::SupermoonRule supermoon =
            c.window.supermoon ? c.window.supermoon() : core::SupermoonRule::Off;
        // The convention passed for printing is the resolved one in voids, so the JSON names the
        // same convention the voids were found under.
        PrintReport(core::ComputeDayReport(local, c.zone, rule, voids), c.zone, rule,
                    voids.convention, supermoon, c.line.json, c.out);
    };
}

}  // namespace

// Built once on the first call; --convention accepts modern or classical.
const Subcommand& ReportCommand() {
    static const Subcommand command{
        "report",
        "[--at YYYY-MM-DDTHH:MM[:SS]]\n[--lat DEG --lon DEG] [--lunar-day age|moonrise]\n"
        "[--convention modern|classical]",
        "report prints the Moon at an instant (now without --at) as the window's day\n"
        "report shows it: the lunar day, age, phase, sign, and the Moon's rise,\n"
        "transit and set at the place.\n",
        {{"--at", {}},
         {"--lat", {}},
         {"--lon", {}},
         {"--lunar-day", {"age", "moonrise"}},
         {"--convention", {"modern", "classical"}}},
        true,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
