// eclipses: the eclipses of the Sun and the Moon on a range of local dates,
// and what the place sees of each.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CommonOptions.h"
#include "core/DateText.h"
#include "core/Eclipses.h"

namespace noctiva::tools {

namespace {

// A missing span becomes JSON null; a present one becomes an object with local "from" and "to".
nlohmann::ordered_json SpanJson(const std::optional<core::TimeSpan>& span,
                                const core::TimeConverter& conv) {
    if (!span) {
        return nlohmann::ordered_json();
    }
    nlohmann::ordered_json j;
    j["from"] = LocalJson(span->from, conv);
    j["to"] = LocalJson(span->to, conv);
    return j;
}

// One eclipse of either body, for the list in time order.
struct AnyEclipse {
    // Only the sort key; each entry built below holds exactly one of lunar and solar.
    core::DateSerial peak = 0;
    std::optional<core::LunarEclipse> lunar;
    std::optional<core::SolarEclipse> solar;
};

std::string LocalTime(core::DateSerial ut, const core::TimeConverter& conv) {
    return core::FormatDateTime(conv.UTToLocal(ut));
}

// Formats x with a fixed number of decimals: Fixed(0.51234, 3) gives "0.512", Fixed(73.4, 0) gives
// "73".
std::string Fixed(double x, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, x);
    return text;
}

void PrintLunarText(const core::LunarEclipse& e, const std::optional<core::TimeSpan>& seen,
                    const core::TimeConverter& conv, std::ostream& out) {
    out << core::LunarEclipseName(e.kind) << "\n"
        << "  Наибольшая фаза:            " << LocalTime(e.peak, conv) << ", теневая фаза "
        << Fixed(e.umbralMagnitude, 3) << ", полутеневая " << Fixed(e.penumbralMagnitude, 3)
        << "\n";
    // Prints a contact only when the eclipse has it, so a penumbral-only eclipse shows no partial
    // or total lines.
    auto line = [&](const char* label, const std::optional<core::DateSerial>& t) {
        if (t) {
            out << "  " << label << LocalTime(*t, conv) << "\n";
        }
    };
    line("Начало полутеневой фазы:    ", e.penumbralBegin);
    line("Начало частной фазы:        ", e.partialBegin);
    line("Начало полной фазы:         ", e.totalBegin);
    line("Конец полной фазы:          ", e.totalEnd);
    line("Конец частной фазы:         ", e.partialEnd);
    line("Конец полутеневой фазы:     ", e.penumbralEnd);
    // An absent span means no part of the eclipse happens with the Moon above the horizon at the
    // place.
    if (seen) {
        out << "  Видно здесь:                с " << LocalTime(seen->from, conv) << " до "
            << LocalTime(seen->to, conv) << "\n";
    } else {
        out << "  Здесь не видно: Луна под горизонтом\n";
    }
}

// Any kind other than Total or Annular is called partial.
const char* LocalKindWord(core::EclipseKind kind) {
    return kind == core::EclipseKind::Total     ? "полное"
           : kind == core::EclipseKind::Annular ? "кольцеобразное"
                                                : "частное";
}

// Handles three cases in order. With no local eclipse the Moon's shadow misses the place, and with
// one that seen() rejects the Sun is below the horizon; otherwise the contacts follow, in time
// order.
void PrintSolarText(const core::SolarEclipse& e,
                    const std::optional<core::LocalSolarEclipse>& local,
                    const core::TimeConverter& conv, std::ostream& out) {
    out << core::SolarEclipseName(e.kind) << "\n"
        << "  Наибольшая фаза на Земле:   " << LocalTime(e.peak, conv) << ", фаза "
        << Fixed(e.magnitude, 3) << "\n";
    if (!local) {
        out << "  Здесь не видно: тень Луны проходит стороной\n";
        return;
    }
    if (!local->seen()) {
        out << "  Здесь не видно: Солнце под горизонтом\n";
        return;
    }
    // A contact is still printed when the Sun is below the horizon, marked so.
    auto moment = [&](const char* label, const core::EclipseMoment& m) {
        out << "  " << label << LocalTime(m.ut, conv)
            << (m.belowHorizon ? " (Солнце под горизонтом)" : "") << "\n";
    };
    // The central phase is named total only for a total eclipse; every other kind takes the
    // annular wording.
    const bool total = local->kind == core::EclipseKind::Total;
    out << "  Здесь:                      " << LocalKindWord(local->kind) << "\n";
    moment("Начало:                     ", local->begin);
    if (local->centralBegin) {
        moment(total ? "Начало полной фазы:         " : "Начало кольцеобразной фазы: ",
               *local->centralBegin);
    }
    // Obscuration is a fraction printed as a whole percent: 0.734 gives "73 %".
    out << "  Наибольшая фаза здесь:      " << LocalTime(local->peak.ut, conv) << ", фаза "
        << Fixed(local->magnitude, 3) << ", закрыто " << Fixed(local->obscuration * 100, 0)
        << " % диска, высота Солнца " << Fixed(local->peak.sunAltitude, 1) << "°"
        << (local->peak.belowHorizon ? " (под горизонтом)" : "") << "\n";
    if (local->centralEnd) {
        moment(total ? "Конец полной фазы:          " : "Конец кольцеобразной фазы:  ",
               *local->centralEnd);
    }
    moment("Конец:                      ", local->end);
    out << "  Видно здесь:                с " << LocalTime(local->visible->from, conv) << " до "
        << LocalTime(local->visible->to, conv) << "\n";
}

// Only the time. The below-horizon flag of each moment is written separately under
// "below_horizon".
nlohmann::ordered_json MomentJson(const core::EclipseMoment& m, const core::TimeConverter& conv) {
    return LocalJson(m.ut, conv);
}

// The eclipses whose greatest eclipse falls on the local dates from one to
// another, and what the place sees of them.
void PrintEclipses(core::DateSerial fromDate, core::DateSerial toDate, const core::Place& place,
                   const core::ZoneSource& zone, bool json, std::ostream& out) {
    const core::TimeConverter conv(zone);
    const auto [from, to] = LocalDatesAsUt(fromDate, toDate, conv);
    // Lunar and solar eclipses are collected into one list and sorted by peak, so they interleave
    // in time order.
    std::vector<AnyEclipse> all;
    for (const core::LunarEclipse& e : core::LunarEclipsesBetween(from, to)) {
        all.push_back({e.peak, e, std::nullopt});
    }
    for (const core::SolarEclipse& e : core::SolarEclipsesBetween(from, to)) {
        all.push_back({e.peak, std::nullopt, e});
    }
    std::sort(all.begin(), all.end(),
              [](const AnyEclipse& a, const AnyEclipse& b) { return a.peak < b.peak; });
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The place line heads the text output only; JSON does not repeat it.
    if (!json) {
        out << "Место: " << PlaceText(place) << "\n";
    }
    for (const AnyEclipse& a : all) {
        if (a.lunar) {
            const core::LunarEclipse& e = *a.lunar;
            // Visibility is worked out before the format is chosen, as both outputs use it.
            const auto seen = core::LunarEclipseVisibleAt(e, place);
            if (!json) {
                out << "\n";
                PrintLunarText(e, seen, conv, out);
                continue;
            }
            nlohmann::ordered_json j;
            j["body"] = "lunar";
            j["kind"] = core::EclipseKindCode(e.kind);
            j["peak"] = LocalJson(e.peak, conv);
            // Magnitudes in JSON are rounded to 1e-4, the text shows three decimals.
            j["magnitude"] = Rounded(e.umbralMagnitude, 1e-4);
            j["penumbral_magnitude"] = Rounded(e.penumbralMagnitude, 1e-4);
            j["penumbral_begin"] = LocalJson(e.penumbralBegin, conv);
            j["partial_begin"] = LocalJson(e.partialBegin, conv);
            j["total_begin"] = LocalJson(e.totalBegin, conv);
            j["total_end"] = LocalJson(e.totalEnd, conv);
            j["partial_end"] = LocalJson(e.partialEnd, conv);
            j["penumbral_end"] = LocalJson(e.penumbralEnd, conv);
            j["visible"] = SpanJson(seen, conv);
            list.push_back(j);
            continue;
        }
        const core::SolarEclipse& e = *a.solar;
        const auto local = core::SolarEclipseAt(e, place);
        if (!json) {
            out << "\n";
            PrintSolarText(e, local, conv, out);
            continue;
        }
        nlohmann::ordered_json j;
        j["body"] = "solar";
        j["kind"] = core::EclipseKindCode(e.kind);
        j["peak"] = LocalJson(e.peak, conv);
        j["magnitude"] = Rounded(e.magnitude, 1e-4);
        // "local" is null both when the shadow misses the place and when the Sun is below the
        // horizon; only the text tells the two apart.
        if (local && local->seen()) {
            nlohmann::ordered_json l;
            l["kind"] = core::EclipseKindCode(local->kind);
            l["begin"] = MomentJson(local->begin, conv);
            l["peak"] = MomentJson(local->peak, conv);
            l["end"] = MomentJson(local->end, conv);
            // The central phase goes under "total_begin" and "total_end" even when it is annular;
            // "kind" tells which.
            l["total_begin"] = local->centralBegin ? MomentJson(*local->centralBegin, conv)
                                                   : nlohmann::ordered_json();
            l["total_end"] =
                local->centralEnd ? MomentJson(*local->centralEnd, conv) : nlohmann::ordered_json();
            l["magnitude"] = Rounded(local->magnitude, 1e-4);
            l["obscuration"] = Rounded(local->obscuration, 1e-4);
            // The Sun's altitude at the place's greatest eclipse, rounded to 0.01 degree.
            l["sun_altitude"] = Rounded(local->peak.sunAltitude, 0.01);
            l["visible"] = SpanJson(local->visible, conv);
            l["below_horizon"] = {{"begin", local->begin.belowHorizon},
                                  {"peak", local->peak.belowHorizon},
                                  {"end", local->end.belowHorizon}};
            j["local"] = l;
        } else {
            j["local"] = nlohmann::ordered_json();
        }
        list.push_back(j);
    }
    // JSON always prints the array, "[]" when empty. The text says there are none after the place
    // line.
    if (json) {
        out << list.dump(2) << "\n";
    } else if (all.empty()) {
        out << "Затмений нет\n";
    }
}

Runner Prepare(const CommandLine& line) {
    // The place is checked before anything runs, but only at run time is it resolved against the
    // window's place.
    const PlaceAndRule given = ReadPlaceAndRule(line, "--lunar-day");
    const auto [from, to] = RequiredDateRange(line);
    return [given, from, to](const RunContext& c) {
        // eclipses counts no lunar days: it reads no rule.
        PrintEclipses(from, to, ResolvePlace(given, c.window.place), c.zone, c.line.json, c.out);
    };
}

}  // namespace

const Subcommand& EclipsesCommand() {
    // The options offer no --lunar-day, as no rule is used.
    static const Subcommand command{
        "eclipses",
        "--from YYYY-MM-DD --to YYYY-MM-DD\n[--lat DEG --lon DEG]",
        "eclipses prints the eclipses of the Sun and the Moon whose greatest eclipse\n"
        "falls between the two local dates (both included), and what the place sees\n"
        "of each: the part of a lunar eclipse with the Moon up, the contacts of a\n"
        "solar eclipse there.\n",
        {{"--from", {}}, {"--to", {}}, {"--lat", {}}, {"--lon", {}}},
        true,
        &Prepare,
    };
    return command;
}

}  // namespace noctiva::tools
