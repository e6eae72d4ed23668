// The void-of-course Moon on the command line: voc's list, report's void,
// the convention and bad input.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "IcsTestSupport.h"
#include "MoonCommands.h"
#include "RunTool.h"
#include "core/DateText.h"

namespace noctiva::tools {
namespace {

// Runs voc over March 2024 at 180 minutes east of Greenwich with JSON output under the given
// convention, expects status 0 and an empty stderr, and returns the parsed array of voids.
nlohmann::json Voids(const std::string& convention) {
    const Result r = RunTool({"--json", "--utc-offset", "180", "voc", "--from", "2024-03-01",
                              "--to", "2024-03-31", "--convention", convention});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return nlohmann::json::parse(r.out);
}

TEST(VocTool, ListsTheVoidsOfTheDatesUnderEitherConvention) {
    const auto modern = Voids("modern");
    const auto classical = Voids("classical");
    // The two lists must have the same length so that index i pairs the same void under both
    // conventions; every check below relies on that pairing.
    ASSERT_GE(modern.size(), 12u);
    ASSERT_EQ(modern.size(), classical.size());
    const std::set<std::string> planets = {"sun",    "mercury", "venus",   "mars", "jupiter",
                                           "saturn", "uranus",  "neptune", "pluto"};
    const std::set<std::string> aspects = {"conjunction", "sextile", "square", "trine",
                                           "opposition"};
    int differ = 0;
    for (size_t i = 0; i < modern.size(); ++i) {
        const auto& m = modern[i];
        const auto& c = classical[i];
        EXPECT_LT(m["begin"].get<std::string>(), m["end"].get<std::string>());
        // Signs are numbered 1 to 12 and wrap: sign 3 is followed by 4, and sign 12 by 12 % 12 + 1
        // = 1.
        EXPECT_EQ(m["next_sign"], m["sign"].get<int>() % 12 + 1);
        // The same signs and ingresses; only where the last aspect is to a
        // planet beyond Saturn does the void begin earlier classically.
        EXPECT_EQ(m["end"], c["end"]);
        if (!m["last_aspect"].is_null()) {
            const std::string p = m["last_aspect"]["planet"];
            EXPECT_TRUE(planets.count(p)) << p;
            EXPECT_TRUE(aspects.count(m["last_aspect"]["aspect"])) << m.dump();
            // A void that has a last aspect begins at the moment of that aspect.
            EXPECT_EQ(m["last_aspect"]["at"], m["begin"]);
            // Under the modern convention a last aspect may be to Uranus, Neptune or Pluto; the
            // classical list skips those and falls back to an earlier aspect, so its begin is
            // strictly earlier.
            if (p == "uranus" || p == "neptune" || p == "pluto") {
                EXPECT_LT(c["begin"].get<std::string>(), m["begin"].get<std::string>());
                ++differ;
            } else {
                EXPECT_EQ(m["begin"], c["begin"]);
            }
        }
        // Classical voids must never name a planet beyond Saturn.
        if (!c["last_aspect"].is_null()) {
            const std::string p = c["last_aspect"]["planet"];
            EXPECT_TRUE(p != "uranus" && p != "neptune" && p != "pluto") << p;
        }
    }
    // At least one void in the month must show the two conventions differing, or the comparison
    // above would never exercise the outer-planet branch.
    EXPECT_GT(differ, 0);
    // The text lists as many.
    const Result text =
        RunTool({"--utc-offset", "180", "voc", "--from", "2024-03-01", "--to", "2024-03-31"});
    // The text output runs without --json or --convention, and its count line must match the
    // number of voids in the JSON list.
    EXPECT_NE(text.out.find("Периодов без курса: " + std::to_string(modern.size())),
              std::string::npos)
        << text.out;
}

// Takes the second classical void and asks report about instants around its begin, expecting
// report to return exactly that void.
TEST(VocTool, ReportGivesTheVoidThatHoldsItsInstant) {
    const auto voids = Voids("classical");
    const std::string begin = voids[1]["begin"];
    const std::string end = voids[1]["end"];
    auto report = [](const std::string& at) {
        const Result r = RunTool(
            {"--json", "--utc-offset", "180", "report", "--at", at, "--convention", "classical"});
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out)["void_of_course"];
    };
    // A minute after the void began, and the whole minute it began in.
    const auto inside =
        report(core::FormatIsoDateTime(*core::ParseIsoDateTime(begin) + 1.0 / 1440));
    // Characters 17 and 18 are the seconds of "YYYY-MM-DDTHH:MM:SS". For "2024-03-05T10:42:17"
    // this gives "2024-03-05T10:42", the start of the same minute, which lies before the begin.
    // When the seconds are "00", that start is the begin itself, so the string stays empty.
    const auto minuteBefore = begin.substr(17, 2) == "00" ? std::string() : begin.substr(0, 16);
    ASSERT_FALSE(inside.is_null());
    EXPECT_EQ(inside["begin"], begin);
    EXPECT_EQ(inside["end"], end);
    EXPECT_EQ(inside["convention"], "classical");
    // The check before the void runs only when the void begins at a last aspect and the begin is
    // not on a whole minute.
    if (!voids[1]["last_aspect"].is_null() && !minuteBefore.empty()) {
        EXPECT_TRUE(report(minuteBefore).is_null());
    }
}

// ics --what voc: one event per void that voc lists, from its begin to its
// end, its description naming the last aspect and the convention.
TEST(VocTool, CalendarFileHoldsOneEventPerVoid) {
    // voc and ics get the same range and convention, with offset 0, so their times can be compared
    // directly as UTC serials.
    const std::vector<std::string> range = {"--from",     "2024-03-01",   "--to",
                                            "2024-03-10", "--convention", "classical"};
    std::vector<std::string> vocArgs = {"--json", "--utc-offset", "0", "voc"};
    vocArgs.insert(vocArgs.end(), range.begin(), range.end());
    const auto voids = nlohmann::json::parse(RunTool(vocArgs).out);
    std::vector<std::string> icsArgs = {"--utc-offset", "0", "ics", "--what", "voc"};
    icsArgs.insert(icsArgs.end(), range.begin(), range.end());
    const Result ics = RunTool(icsArgs);
    ASSERT_EQ(ics.status, 0) << ics.err;
    const ReadCalendar calendar = ReadIcs(ics.out);
    EXPECT_EQ(calendar.errors, 0);
    ASSERT_GE(voids.size(), 3u);
    ASSERT_EQ(calendar.events.size(), voids.size()) << ics.out;
    // Converts an iCalendar time to the same day serial that ParseIsoDateTime returns; the
    // tolerance of 1/86400 below is one second.
    const auto serial = [](const icaltimetype& t) {
        return core::SerialFromCivil(t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    for (size_t i = 0; i < voids.size(); ++i) {
        const ReadEvent& e = calendar.events[i];
        EXPECT_EQ(e.summary, "Луна без курса");
        EXPECT_NEAR(serial(e.start), *core::ParseIsoDateTime(voids[i]["begin"].get<std::string>()),
                    1.0 / 86400);
        EXPECT_NEAR(serial(e.end), *core::ParseIsoDateTime(voids[i]["end"].get<std::string>()),
                    1.0 / 86400);
        const std::string aspect =
            voids[i]["last_aspect"].is_null() ? "весь знак без аспектов" : "последний аспект: ";
        // rfind(prefix, 0) == 0 holds only when the description starts with the prefix: the
        // no-aspect text for a whole-sign void, else the last-aspect heading.
        EXPECT_EQ(e.description.rfind(aspect, 0), 0u) << e.description;
        EXPECT_NE(e.description.find("Луна без курса: классическая (Солнце – Сатурн)"),
                  std::string::npos)
            << e.description;
    }
}

// Each malformed line must exit with status 2, print nothing to stdout and write exactly one line
// to stderr.
TEST(VocTool, BadInputIsOneLineAndStatusTwo) {
    // The cases cover a missing --to, a reversed range, an unknown convention, a date before 1900,
    // a convention with the wrong case, --convention on month, a combined ics --what list and an
    // unknown convention for ics.
    const std::vector<std::vector<std::string>> cases = {
        {"voc", "--from", "2024-03-01"},
        {"voc", "--from", "2024-03-01", "--to", "2024-02-01"},
        {"voc", "--from", "2024-03-01", "--to", "2024-03-02", "--convention", "vedic"},
        {"voc", "--from", "1899-12-31", "--to", "1900-01-02"},
        {"report", "--convention", "Modern"},
        {"month", "--year", "2024", "--month", "3", "--convention", "modern"},
        {"ics", "--from", "2024-03-01", "--to", "2024-03-02", "--what", "voc,moons"},
        {"ics", "--from", "2024-03-01", "--to", "2024-03-02", "--what", "voc", "--convention",
         "vedic"},
    };
    for (const auto& args : cases) {
        const Result r = RunTool(args);
        // args.back() labels a failure with the last word of its case.
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        // The first newline must be the last character: for "bad\n", find gives 3 and size() - 1
        // is also 3.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

}  // namespace
}  // namespace noctiva::tools
