// Moonrise, moonset and the upper transit on the command line and in the
// calendar file, the place and the lunar day counted from moonrise.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "../core/ReferenceRise.h"
#include "IcsTestSupport.h"
#include "MoonCommands.h"
#include "RunTool.h"
#include "core/DateText.h"

namespace noctiva::tools {
namespace {

std::string Coordinate(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// Seconds since 2000-01-01T00:00 of "YYYY-MM-DDTHH:MM:SS" (a UTC time here).
double SecondsOf(const std::string& iso) {
    const auto d = core::ParseIsoDateTime(iso);
    return d ? core::LinearTime(*d) * 86400.0 : NAN;
}

double SecondsOf(const icaltimetype& t) {
    return core::LinearTime(
               core::SerialFromCivil(t.year, t.month, t.day, t.hour, t.minute, t.second)) *
           86400.0;
}

// Every third day of the reference table through `rise --json` and
// `ics --what rises`, in Universal Time: the first rise, transit and set of
// each day within a minute (events within two minutes of midnight left out:
// they may fall on either side of it).
TEST(RiseTool, RisesTransitsAndSetsWithinAMinuteOfTheReference) {
    int compared = 0;
    for (size_t i = 0; i < std::size(core::reference::kRiseDays); i += 3) {
        const auto& day = core::reference::kRiseDays[i];
        const std::string date =
            core::FormatIsoDateTime(core::JulianDayToSerial(day.dayJd)).substr(0, 10);
        const std::vector<std::string> place = {"--lat", Coordinate(day.latitude), "--lon",
                                                Coordinate(day.longitude)};
        std::vector<std::string> args = {"--json", "--utc-offset", "0",    "rise",
                                         "--from", date,           "--to", date};
        args.insert(args.end(), place.begin(), place.end());
        const Result r = RunTool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out)["days"].at(0);
        std::vector<std::string> icsArgs = {"--utc-offset", "0",  "ics",    "--from", date,
                                            "--to",         date, "--what", "rises"};
        icsArgs.insert(icsArgs.end(), place.begin(), place.end());
        const Result ics = RunTool(icsArgs);
        ASSERT_EQ(ics.status, 0) << ics.err;
        std::map<std::string, double> fromIcs;  // the first of each summary
        for (const ReadEvent& e : ReadIcs(ics.out).events) {
            fromIcs.emplace(e.summary, SecondsOf(e.start));
        }
        bool seen[3] = {false, false, false};
        for (const auto* e = day.events; e->kind >= 0; ++e) {
            if (seen[e->kind]) {
                continue;
            }
            seen[e->kind] = true;
            const double ref = (e->jdUt - 2451544.5) * 86400.0;
            const double fromStart = (e->jdUt - day.dayJd) * 1440;
            if (fromStart < 2 || fromStart > 1438) {
                continue;
            }
            const char* key = e->kind == 0 ? "moonrise" : e->kind == 1 ? "moon_transit" : "moonset";
            const std::string at = std::string(day.place) + " " + date + " " + key;
            ASSERT_TRUE(j[key].is_string()) << at;
            EXPECT_NEAR(SecondsOf(j[key].get<std::string>()) - SecondsOf("2000-01-01T00:00"), ref,
                        60)
                << at;
            if (e->kind == 1) {
                EXPECT_NEAR(j["moon_transit_altitude"].get<double>(), e->altitude, 0.01) << at;
            } else {
                const char* summary = e->kind == 0 ? "Восход Луны" : "Заход Луны";
                ASSERT_EQ(fromIcs.count(summary), 1u) << at;
                EXPECT_NEAR(fromIcs[summary] - SecondsOf("2000-01-01T00:00"), ref, 60) << at;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 250);
}

// The report's events of the local day, the place, null for a day without a
// rise, and the lunar day counted from moonrise on request only.
TEST(RiseTool, ReportGainsThePlaceTheEventsAndTheMoonriseRule) {
    const std::vector<std::string> base = {"--json", "--utc-offset",     "180",   "report",
                                           "--at",   "2027-01-27T12:00", "--lat", "55.7558",
                                           "--lon",  "37.6173"};
    const Result age = RunTool(base);
    ASSERT_EQ(age.status, 0) << age.err;
    const auto j = nlohmann::json::parse(age.out);
    EXPECT_EQ(j["place"],
              nlohmann::json::parse(R"({"name": null, "lat": 55.7558, "lon": 37.6173})"));
    EXPECT_TRUE(j["moonrise"].is_null());
    EXPECT_EQ(j["moonset"].get<std::string>().substr(0, 11), "2027-01-27T");
    EXPECT_EQ(j["moon_transit"].get<std::string>().substr(0, 11), "2027-01-27T");
    EXPECT_EQ(j["lunar_day_rule"], "age");
    EXPECT_EQ(j["lunar_day"], 20);  // as without the place

    std::vector<std::string> args = base;
    args.insert(args.end(), {"--lunar-day", "moonrise"});
    const Result rise = RunTool(args);
    ASSERT_EQ(rise.status, 0) << rise.err;
    const auto m = nlohmann::json::parse(rise.out);
    EXPECT_EQ(m["lunar_day_rule"], "moonrise");
    // The day began at the rise of the evening before (no rise on the 27th)
    // and ends at the rise of the 28th.
    EXPECT_EQ(m["lunar_day_start"].get<std::string>().substr(0, 11), "2027-01-26T");
    EXPECT_EQ(m["lunar_day_end"].get<std::string>().substr(0, 11), "2027-01-28T");
    char page[16];
    std::snprintf(page, sizeof page, "md_%02d.htm", m["lunar_day"].get<int>());
    EXPECT_EQ(m["pages"][0], page);
    for (const char* key : {"moonrise", "moonset", "moon_transit", "age", "sign"}) {
        EXPECT_EQ(m[key], j[key]) << key;
    }

    args.erase(args.begin());  // the text report
    const Result text = RunTool(args);
    EXPECT_NE(text.out.find("Восход Луны:           Луна не восходит\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find(" (от восхода Луны)\n"), std::string::npos);
}

// Without --lat and --lon: the window's place, else the zone's own city.
TEST(RiseTool, TheDefaultPlace) {
    const std::vector<std::string> args = {"--json", "report", "--at", "2027-01-10T12:00"};
    std::ostringstream out, err;
    const PlaceReader window = [] { return core::MakePlace("Тикси", 71.64, 128.87); };
    ASSERT_EQ(RunMoonTool(args, out, err, {}, {.place = window}), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str())["place"]["name"], "Тикси");

    const char* old = std::getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    setenv("TZ", "Asia/Tokyo", 1);
    std::ostringstream out2, err2;
    const int status = RunMoonTool(args, out2, err2, {}, {.place = [] { return std::nullopt; }});
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    ASSERT_EQ(status, 0) << err2.str();
    const auto j = nlohmann::json::parse(out2.str());
    EXPECT_EQ(j["place"]["name"], "Токио");
    EXPECT_NEAR(j["place"]["lat"].get<double>(), 35.65, 0.01);
}

// Under the moonrise rule the calendar's lunar days begin at the moonrises.
TEST(RiseTool, CalendarDaysFollowTheMoonriseRule) {
    const Result r = RunTool({"--utc-offset", "180", "ics", "--from", "2027-01-01", "--to",
                              "2027-01-31", "--what", "days,rises", "--lunar-day", "moonrise",
                              "--lat", "55.7558", "--lon", "37.6173"});
    ASSERT_EQ(r.status, 0) << r.err;
    const ReadCalendar cal = ReadIcs(r.out);
    ASSERT_TRUE(cal.parsed);
    EXPECT_EQ(cal.errors, 0);
    double lastRise = NAN;
    int days = 0;
    for (const ReadEvent& e : cal.events) {
        if (e.summary == "Восход Луны") {
            lastRise = SecondsOf(e.start);
        } else if (e.summary.find("лунный день") != std::string::npos) {
            ++days;
            if (e.summary != "1-й лунный день") {
                // In time order, a day's start follows its rise at once.
                EXPECT_EQ(SecondsOf(e.start), lastRise) << e.summary;
            }
        }
    }
    EXPECT_EQ(cal.counts.at("moonrise"), 30);
    EXPECT_EQ(days, 31);  // 30 rises, and the new moon of 7 January
}

// search --rule moonrise finds the instants whose lunar day, counted from
// moonrise at the place, is the one asked for: the report under that rule
// agrees at every date found, and the dates are not those of the age rule.
TEST(RiseTool, SearchFollowsTheMoonriseRule) {
    const std::vector<std::string> base = {"--json",      "--utc-offset",
                                           "180",         "search",
                                           "--from",      "2100-09-01T06:00",
                                           "--mode",      "0",
                                           "--lunar-day", "12",
                                           "--lat",       "55.7558",
                                           "--lon",       "37.6173"};
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--rule", "moonrise"});
    const Result rise = RunTool(args);
    ASSERT_EQ(rise.status, 0) << rise.err;
    const auto dates = nlohmann::json::parse(rise.out)["dates"];
    ASSERT_GE(dates.size(), 4u);
    for (const auto& d : dates) {
        const Result report =
            RunTool({"--json", "--utc-offset", "180", "report", "--at", d.get<std::string>(),
                     "--lat", "55.7558", "--lon", "37.6173", "--lunar-day", "moonrise"});
        ASSERT_EQ(report.status, 0) << report.err;
        EXPECT_EQ(nlohmann::json::parse(report.out)["lunar_day"], 12) << d;
    }

    const Result age = RunTool(base);
    ASSERT_EQ(age.status, 0) << age.err;
    args = base;
    args.insert(args.end(), {"--rule", "age"});
    const Result ageNamed = RunTool(args);
    EXPECT_EQ(ageNamed.out, age.out);
    EXPECT_NE(nlohmann::json::parse(age.out)["dates"], dates);
}

// Near the poles: both rises of a date in the table, the report and the
// JSON lists beside the first of the day, the same instants as the calendar
// file's; and days when the Moon stays up or down say which.
TEST(RiseTool, EveryEventOfAPolarDate) {
    const std::vector<std::string> svalbard = {"--lat", "78.22", "--lon", "15.65"};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--utc-offset", "0"});
        args.insert(args.end(), svalbard.begin(), svalbard.end());
        const Result r = RunTool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    const std::string table = run({"rise", "--from", "2027-06-22", "--to", "2027-06-24"});
    EXPECT_NE(table.find("\n22.06.2027  Луна весь день под горизонтом, кульминация 01:22 "
                         "(-9.2°)\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("\n24.06.2027  01:33, 23:33      02:48 (0.0°)      04:37\n"),
              std::string::npos)
        << table;
    const std::string up = RunTool({"--utc-offset", "0", "rise", "--from", "2027-01-15", "--to",
                                    "2027-01-15", "--lat", "80", "--lon", "0"})
                               .out;
    EXPECT_NE(up.find("\n15.01.2027  Луна весь день над горизонтом, кульминация 17:42 (22.7°)\n"),
              std::string::npos)
        << up;
    const std::string text = run({"report", "--at", "2027-06-24T12:00"});
    EXPECT_NE(text.find("Восход Луны:           01:33, 23:33\n"), std::string::npos) << text;

    const auto day = nlohmann::json::parse(
        run({"--json", "rise", "--from", "2027-06-24", "--to", "2027-06-24"}))["days"][0];
    const auto report =
        nlohmann::json::parse(run({"--json", "report", "--at", "2027-06-24T12:00"}));
    for (const auto& j : {day, report}) {
        ASSERT_EQ(j["moonrises"].size(), 2u) << j;
        EXPECT_EQ(j["moonrise"], j["moonrises"][0]);
        EXPECT_EQ(j["moonsets"], nlohmann::json::array({j["moonset"]}));
        ASSERT_EQ(j["moon_transits"].size(), 1u);
        EXPECT_EQ(j["moon_transits"][0]["at"], j["moon_transit"]);
        EXPECT_EQ(j["moon_transits"][0]["altitude"], j["moon_transit_altitude"]);
    }
    EXPECT_EQ(report["moonrises"], day["moonrises"]);
    std::vector<double> icsRises;
    for (const ReadEvent& e :
         ReadIcs(run({"ics", "--from", "2027-06-24", "--to", "2027-06-24", "--what", "rises"}))
             .events) {
        if (e.summary == "Восход Луны") {
            icsRises.push_back(SecondsOf(e.start));
        }
    }
    ASSERT_EQ(icsRises.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(SecondsOf(day["moonrises"][i].get<std::string>()), icsRises[i], 1);
    }
}

TEST(RiseTool, RiseTableAndBadInput) {
    const Result r = RunTool({"--utc-offset", "180", "rise", "--from", "2027-01-26", "--to",
                              "2027-01-28", "--lat", "55.7558", "--lon", "37.6173"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("27.01.2027  Луна не восходит  "), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);

    const std::vector<std::vector<std::string>> cases = {
        {"report", "--lat", "55"},
        {"report", "--lon", "37"},
        {"report", "--lat", "91", "--lon", "37"},
        {"report", "--lat", "55", "--lon", "180.01"},
        {"report", "--lat", "55,7", "--lon", "37"},
        {"report", "--lat", "north", "--lon", "37"},
        {"report", "--lunar-day", "sunrise"},
        {"report", "--lunar-day", "3"},
        {"rise", "--from", "2027-01-01"},
        {"rise", "--to", "2027-01-01"},
        {"rise", "--from", "2027-01-02", "--to", "2027-01-01"},
        {"rise", "--from", "2101-01-01", "--to", "2101-01-02"},
        {"rise", "--from", "2027-01-01", "--to", "2027-01-02", "--lunar-day", "moonrise"},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--what", "rises,sets"},
        {"search", "--from", "2027-01-01T00:00", "--mode", "0", "--lunar-day", "moonrise"},
        {"search", "--from", "2027-01-01T00:00", "--mode", "0", "--rule", "sunrise"},
        {"search", "--from", "2027-01-01T00:00", "--mode", "0", "--rule", "12"},
        {"search", "--from", "2027-01-01T00:00", "--mode", "0", "--rule", "moonrise", "--lat",
         "55"},
        {"search", "--from", "2027-01-01T00:00", "--mode", "0", "--lat", "95", "--lon", "37"},
        {"report", "--rule", "moonrise"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        const Result bad = RunTool(args);
        EXPECT_EQ(bad.status, 2) << joined;
        EXPECT_TRUE(bad.out.empty()) << joined;
        ASSERT_FALSE(bad.err.empty()) << joined;
        EXPECT_EQ(bad.err.find('\n'), bad.err.size() - 1) << joined << ": " << bad.err;
    }
}

}  // namespace
}  // namespace noctiva::tools
