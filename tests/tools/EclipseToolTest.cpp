// The eclipses and apsides commands: the lists of a range of local dates,
// with what the place sees, as JSON and as text; their bad input.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunTool.h"

namespace noctiva::tools {
namespace {

// Latitude and longitude flags for Moscow; RunAt appends them unless another place is given.
const std::vector<std::string> kMoscow = {"--lat", "55.7558", "--lon", "37.6173"};

// args is taken by copy so the place flags can go at its end, after the subcommand and its
// options.
Result RunAt(std::vector<std::string> args, const std::vector<std::string>& place = kMoscow) {
    args.insert(args.end(), place.begin(), place.end());
    return RunTool(args);
}

// 2026 at Moscow: the annular eclipse of 17 February passes far to the
// south, the total lunar eclipse of 3 March happens in daylight, the total
// solar eclipse of 12 August is partial there and sets, the partial lunar
// eclipse of 28 August sets at dawn.
TEST(EclipseTool, TheEclipsesOfAYearAtAPlaceAsJson) {
    // The offset is in minutes: 180 is UTC+3, so every printed time is on a Moscow clock.
    const Result r = RunAt({"--json", "--utc-offset", "180", "eclipses", "--from", "2026-01-01",
                            "--to", "2026-12-31"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // The year holds four eclipses, listed in time order.
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j[0]["body"], "solar");
    EXPECT_EQ(j[0]["kind"], "annular");
    // A null local block means that the place lies outside this solar eclipse altogether.
    EXPECT_TRUE(j[0]["local"].is_null());
    EXPECT_EQ(j[1]["body"], "lunar");
    EXPECT_EQ(j[1]["kind"], "total");
    // A null visible field means that none of this lunar eclipse is seen from the place.
    EXPECT_TRUE(j[1]["visible"].is_null());
    // A total lunar eclipse must carry all six contact times.
    for (const char* key : {"penumbral_begin", "partial_begin", "total_begin", "total_end",
                            "partial_end", "penumbral_end"}) {
        EXPECT_TRUE(j[1][key].is_string()) << key;
    }

    const auto& solar = j[2];
    EXPECT_EQ(solar["kind"], "total");
    EXPECT_EQ(solar["peak"], "2026-08-12T20:45:40");  // worldwide, on a Moscow clock
    EXPECT_NEAR(solar["magnitude"].get<double>(), 1.0386, 0.0015);
    const auto& local = solar["local"];
    ASSERT_TRUE(local.is_object());
    EXPECT_EQ(local["kind"], "partial");
    EXPECT_TRUE(local["total_begin"].is_null());
    // Times are ISO strings in one format, so string order is time order.
    EXPECT_GT(local["peak"].get<std::string>(), solar["peak"].get<std::string>());
    // Visibility starts at the local start and ends before the local end, because the Sun sets
    // during it, as below_horizon and the negative altitude show.
    EXPECT_EQ(local["visible"]["from"], local["begin"]);
    EXPECT_LT(local["visible"]["to"].get<std::string>(), local["end"].get<std::string>());
    EXPECT_EQ(local["below_horizon"]["end"], true);
    EXPECT_LT(local["sun_altitude"].get<double>(), 0);
    EXPECT_GT(local["obscuration"].get<double>(), 0.7);

    const auto& lunar = j[3];
    EXPECT_EQ(lunar["kind"], "partial");
    EXPECT_TRUE(lunar["total_begin"].is_null());
    EXPECT_TRUE(lunar["total_end"].is_null());
    // The partial lunar eclipse is seen from the penumbral start until some time before the peak.
    EXPECT_EQ(lunar["visible"]["from"], lunar["penumbral_begin"]);
    EXPECT_LT(lunar["visible"]["to"].get<std::string>(), lunar["peak"].get<std::string>());
}

// The lunar eclipse of 7 September 2025, greatest at 18:11 UT, falls on
// 8 September by a clock ten hours east of Greenwich.
TEST(EclipseTool, TheRangeIsOfLocalDates) {
    const std::vector<std::string> vladivostok = {"--lat", "43.1155", "--lon", "131.8855"};
    // Runs a range of one day and returns how many eclipses it lists.
    const auto count = [&](const char* date) {
        const Result r =
            RunAt({"--json", "--utc-offset", "600", "eclipses", "--from", date, "--to", date},
                  vladivostok);
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out).size();
    };
    // 18:11 UT plus 600 minutes is 04:11 local time, so the eclipse is listed only under the later
    // local date.
    EXPECT_EQ(count("2025-09-07"), 0u);
    EXPECT_EQ(count("2025-09-08"), 1u);
}

TEST(EclipseTool, TextNamesTheKindsAndSaysWhatIsNotSeen) {
    const Result r =
        RunAt({"--utc-offset", "180", "eclipses", "--from", "2026-01-01", "--to", "2026-12-31"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* text :
         {"Кольцеобразное солнечное затмение", "Полное лунное затмение",
          "Полное солнечное затмение", "Частное лунное затмение",
          "Здесь не видно: тень Луны проходит стороной", "Здесь не видно: Луна под горизонтом",
          "Наибольшая фаза на Земле:   12.08.2026 20:45:40", "(Солнце под горизонтом)"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
    // A range with no eclipse prints a message instead of an empty list.
    const Result none =
        RunAt({"--utc-offset", "180", "eclipses", "--from", "2026-04-01", "--to", "2026-04-30"});
    EXPECT_NE(none.out.find("Затмений нет"), std::string::npos);
}

TEST(EclipseTool, ApsidesAsJsonAndText) {
    const Result r = RunTool(
        {"--json", "--utc-offset", "0", "apsides", "--from", "2026-08-01", "--to", "2026-08-31"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["kind"], "perigee");
    EXPECT_EQ(j[1]["kind"], "apogee");
    // The first ten characters of "at" are its date part.
    EXPECT_EQ(j[0]["at"].get<std::string>().substr(0, 10), "2026-08-10");
    EXPECT_NEAR(j[0]["distance_km"].get<double>(), 363300, 100);
    const Result t =
        RunTool({"--utc-offset", "0", "apsides", "--from", "2026-08-01", "--to", "2026-08-31"});
    // rfind from position 0 returns 0 only when the output starts with that text.
    EXPECT_EQ(t.out.rfind("Перигей  10.08.2026 ", 0), 0u) << t.out;
}

TEST(EclipseTool, ReportGainsTheDistance) {
    // On the perigee day at Moscow, the distance must lie within 100 km of the value the apsides
    // test expects.
    const Result r = RunAt({"--json", "--utc-offset", "180", "report", "--at", "2026-08-10T14:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_NEAR(j["distance_km"].get<double>(), 363300, 100);
    EXPECT_NEAR(j["apparent_diameter_deg"].get<double>(), 0.548, 0.001);
    EXPECT_TRUE(j["supermoon"].is_null());
    const Result t = RunAt({"--utc-offset", "180", "report", "--at", "2026-08-10T14:00"});
    EXPECT_NE(t.out.find("Расстояние до Луны:    363"), std::string::npos) << t.out;
}

// "supermoon" follows the rule chosen in the window: the full moon of
// 14 November 2016 two hours after perigee is one, the day after is not.
TEST(EclipseTool, ReportsTheSupermoonByTheWindowsRule) {
    // Calls RunMoonTool in process rather than through RunTool, so that a reader returning the
    // given rule can supply the window's supermoon rule. Only the JSON supermoon field is
    // returned.
    const auto run = [](const char* at, core::SupermoonRule rule) {
        WindowReaders window;
        window.supermoon = [rule] { return rule; };
        std::ostringstream out, err;
        const int status = RunMoonTool({"--json", "--utc-offset", "180", "report", "--at", at,
                                        "--lat", "55.7558", "--lon", "37.6173"},
                                       out, err, {}, window);
        EXPECT_EQ(status, 0) << err.str();
        return nlohmann::json::parse(out.str())["supermoon"];
    };
    EXPECT_EQ(run("2016-11-14T10:00", core::SupermoonRule::NinetyPercent), true);
    EXPECT_EQ(run("2016-11-14T10:00", core::SupermoonRule::Under360000), true);
    EXPECT_EQ(run("2016-11-15T10:00", core::SupermoonRule::Under360000), false);
    // With the rule Off, the field is null rather than false.
    EXPECT_TRUE(run("2016-11-14T10:00", core::SupermoonRule::Off).is_null());
}

TEST(EclipseTool, BadInputIsOneLineAndStatus2) {
    // The cases are: missing --to, missing --from, a reversed range, a start before 1900, a
    // latitude over 90, a latitude without a longitude, an impossible month, a place given to
    // apsides, and ics with --json.
    const std::vector<std::vector<std::string>> cases = {
        {"eclipses", "--from", "2026-01-01"},
        {"eclipses", "--to", "2026-01-01"},
        {"eclipses", "--from", "2026-02-01", "--to", "2026-01-01"},
        {"eclipses", "--from", "1899-12-31", "--to", "1900-01-31"},
        {"eclipses", "--from", "2026-01-01", "--to", "2026-12-31", "--lat", "91", "--lon", "0"},
        {"eclipses", "--from", "2026-01-01", "--to", "2026-12-31", "--lat", "55"},
        {"apsides", "--from", "2026-01-01", "--to", "2026-13-01"},
        {"apsides", "--from", "2026-01-01", "--to", "2026-02-01", "--lat", "5", "--lon", "5"},
        {"ics", "--json", "--from", "2026-01-01", "--to", "2026-02-01"},
    };
    // Each case must fail with status 2, print nothing on stdout and write exactly one
    // newline-ended line on stderr.
    for (const auto& args : cases) {
        const Result r = RunTool(args);
        // The arguments joined with spaces label any failing case.
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_TRUE(r.out.empty()) << joined;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << joined << r.err;
    }
}

}  // namespace
}  // namespace noctiva::tools
