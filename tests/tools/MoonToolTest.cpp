/*
 * Tests the noctiva-moon command line through RunTool, which gives the exit status and the text
 * written to stdout and stderr. Report, month and search are checked as JSON and as text at fixed
 * instants. The rest checks the argument parser on bad, repeated, help and numeric input. Success
 * and help exit 0. Bad input exits 2, leaves stdout empty and writes one line to stderr. The one
 * test that changes TZ puts it back before its first assertion.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "MoonCommands.h"
#include "RunTool.h"

namespace noctiva::tools {
namespace {

// A full moon instant at UTC+3, with --utc-offset given in minutes. Global options come before the
// command, since --at placed before "report" is refused below. The closing loop checks only that
// the keys whose values are not pinned are present.
TEST(MoonTool, ReportAsJson) {
    const Result r =
        RunTool({"--json", "--utc-offset", "180", "report", "--at", "2009-06-07T22:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["lunar_day"], 15);
    EXPECT_NEAR(j["age"].get<double>(), 14.283253, 1e-6);
    EXPECT_EQ(j["visibility_text"], "Видимость Луны: 100 %");
    EXPECT_EQ(j["wax_wane"], 4);
    EXPECT_EQ(j["phase_class"], 3);
    // The phase text carries a newline between the phase name and its instant. That instant is the
    // same as prev_full_moon, 47 minutes before the time asked about.
    EXPECT_EQ(j["phase_text"], "Полнолуние\n07.06.2009 21:12:55");
    EXPECT_EQ(j["prev_full_moon"], "2009-06-07T21:12:55");
    EXPECT_EQ(j["next_full_moon"], "2009-07-07T12:22:33");
    EXPECT_EQ(j["sign"], 9);
    EXPECT_EQ(j["rise_text"], "Нисходящая");
    EXPECT_EQ(j["quality_text"], "День тепла");
    EXPECT_EQ(j["pages"],
              nlohmann::json({"md_15.htm", "z_09.htm", "f_03.htm", "q_01.htm", "vn_02.htm"}));
    for (const char* key : {"phase_angle", "illumination", "prev_new_moon", "next_new_moon",
                            "longitude", "position_text"}) {
        EXPECT_TRUE(j.contains(key)) << key;
    }
}

// The lunar day and the sign with their start and end, each in the local
// time in force at its own instant: lunar day 3 of March 2009 in Berlin
// begins in winter time and ends in summer time, 25 local hours later.
TEST(MoonTool, ReportBoundariesInTheOffsetOfTheirOwnInstant) {
    // The value getenv returns may be overwritten by the next setenv, so it is copied into saved
    // first; old then serves only as the "was set" flag.
    const char* old = std::getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    // tzset makes the C library's local-time conversions read the new TZ.
    tzset();
    // There is no --utc-offset here, so each instant is shown in the Berlin offset in force at
    // that instant.
    const Result r = RunTool({"--json", "report", "--at", "2009-03-29T10:00"});
    const Result text = RunTool({"report", "--at", "2009-03-29T10:00"});
    // TZ is restored before any ASSERT, because a failing ASSERT returns from the test and would
    // leave Berlin time for the tests that follow.
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["lunar_day"], 3);
    // The new moon falls at 16:07:05 UTC, which is 17:07:05 at UTC+1. Day 3 starts 48 hours later
    // at 16:07:05 UTC, and it ends 24 hours after that, which is 18:07:05 at UTC+2.
    EXPECT_EQ(j["prev_new_moon"], "2009-03-26T17:07:05");
    EXPECT_EQ(j["lunar_day_start"], "2009-03-28T17:07:05");  // UTC+1
    EXPECT_EQ(j["lunar_day_end"], "2009-03-29T18:07:05");    // UTC+2
    EXPECT_EQ(j["sign"], 2);
    EXPECT_EQ(j["sign_start"], "2009-03-28T11:09:00");
    EXPECT_EQ(j["sign_end"], "2009-03-30T15:35:00");
    // The text report prints the same boundaries as the JSON, in the dd.mm.yyyy form.
    EXPECT_NE(
        text.out.find("Лунный день длится:    с 28.03.2009 17:07:05 до 29.03.2009 18:07:05\n"),
        std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Луна в Тельце: с 28.03.2009 11:09:00 до 30.03.2009 15:35:00\n"),
              std::string::npos)
        << text.out;

    // The last lunar day ends at the next new moon.
    const Result last =
        RunTool({"--json", "--utc-offset", "180", "report", "--at", "2009-01-26T10:50"});
    // Day 30 has no following lunar day to end it, so its end is the next new moon itself.
    ASSERT_EQ(last.status, 0) << last.err;
    const auto k = nlohmann::json::parse(last.out);
    EXPECT_EQ(k["lunar_day"], 30);
    EXPECT_EQ(k["lunar_day_start"], "2009-01-25T15:23:36");
    EXPECT_EQ(k["lunar_day_end"], k["next_new_moon"]);
}

// The month grid always has 42 cells, six rows of seven. December 2009 begins in cell 1, so cell 0
// is padding with day 0, empty moon_days and no signs. Day 31 lands in cell 31 and cell 32 is the
// first trailing pad.
TEST(MoonTool, MonthAsJson) {
    const Result r =
        RunTool({"month", "--year", "2009", "--month", "12", "--json", "--utc-offset", "180"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["first_day_cell"], 1);
    ASSERT_EQ(j["cells"].size(), 42u);
    EXPECT_EQ(j["cells"][0],
              nlohmann::json({{"day", 0}, {"moon_days", ""}, {"signs", nlohmann::json::array()}}));
    EXPECT_EQ(j["cells"][1]["day"], 1);
    EXPECT_EQ(j["cells"][31]["day"], 31);
    EXPECT_EQ(j["cells"][32]["day"], 0);
}

// The search runs from November 2100 to the end of the supported range, so only two dates with
// lunar day 12 are found. Each date keeps the time of day given in --from. substr(10) drops the
// "YYYY-MM-DD" part.
TEST(MoonTool, SearchAsJsonAndText) {
    const Result r = RunTool({"--utc-offset", "180", "--json", "search", "--from",
                              "2100-11-01T18:30", "--mode", "0", "--lunar-day", "12"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["dates"].size(), 2u);
    EXPECT_EQ(j["dates"][0].get<std::string>().substr(10), "T18:30:00");
    const Result text = RunTool({"--utc-offset", "180", "search", "--from", "2100-11-01T18:30",
                                 "--mode", "0", "--lunar-day", "12"});
    EXPECT_NE(text.out.find("Найдено дат: 2"), std::string::npos);
}

// These cases cover an empty line, an unknown command, an impossible date, years outside
// 1900–2100, missing values, options belonging to another command, stray arguments, the
// "--opt=value" form and unknown flags.
TEST(MoonTool, BadInputIsOneLineAndStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"phase"},
        {"report", "--at", "2009-02-30T10:00"},
        {"report", "--at", "yesterday"},
        {"report", "--at", "1899-12-31T10:00"},
        {"report", "--at", "2101-01-01T00:00"},
        {"report", "--at"},
        {"report", "--year", "2009"},
        {"--utc-offset", "east", "report"},
        {"--utc-offset", "5000", "report"},
        {"month", "--year", "2009"},
        {"month", "--year", "1899", "--month", "1"},
        {"month", "--year", "2009", "--month", "13"},
        {"month", "--year", "20x9", "--month", "1"},
        {"search", "--mode", "1"},
        {"search", "--from", "2009-12-01T18:30", "--mode", "4"},
        {"search", "--from", "2009-12-01T18:30", "--mode", "1", "--sign", "13"},
        {"search", "--from", "2009-12-01T18:30", "--mode", "1", "--sign", "0"},
        {"search", "--from", "2009-12-01T18:30", "--mode", "0", "--lunar-day", "32"},
        {"search", "--from", "2009-12-01T18:30", "--mode", "1", "--mode", "2"},
        {"report", "extra"},
        {"-x"},
        {"report", "-x"},
        {"report", "-"},
        {"report", "--at=2009-06-07T22:00"},
        {"--bogus", "report"},
        {"month", "--at", "2009-06-07T22:00"},
        {"--at", "2009-06-07T22:00", "report"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        const Result r = RunTool(args);
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_TRUE(r.out.empty()) << joined;
        ASSERT_FALSE(r.err.empty()) << joined;
        // The first newline must be the last character, so the message is exactly one line ending
        // in '\n'.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << joined << ": " << r.err;
    }
}

// True when err is exactly one line and holds no control character but
// its final newline.
bool IsOneCleanLine(const std::string& err) {
    // An empty message, or one without the final newline, fails.
    if (err.empty() || err.back() != '\n') {
        return false;
    }
    for (size_t i = 0; i + 1 < err.size(); ++i) {
        // The cast keeps UTF-8 bytes at 0x80 and above as large values. As plain signed char they
        // would be negative and wrongly fall below 0x20.
        const unsigned char c = static_cast<unsigned char>(err[i]);
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// Each argument is bracketed so that empty and space-only arguments stay visible in failure
// messages.
std::string Joined(const std::vector<std::string>& args) {
    std::string joined;
    for (const auto& a : args) {
        joined += "[" + a + "] ";
    }
    return joined;
}

// -h or --help anywhere prints the usage, whatever else the line holds, also
// where a value belongs.
TEST(MoonTool, HelpPrintsUsageAndStatus0) {
    // Help wins even where a value is expected ("--at -h", "--output -h"), after an unknown
    // option, before an unknown command, and when repeated.
    const std::vector<std::vector<std::string>> cases = {
        {"-h"},
        {"--help"},
        {"report", "-h"},
        {"report", "-h", "--at", "2009-06-07T22:00"},
        {"month", "--help", "--year", "2009"},
        {"search", "--from", "2009-12-01T18:30", "-h"},
        {"--json", "--utc-offset", "180", "-h"},
        {"report", "--bogus", "--help"},
        {"-h", "phase"},
        {"--help", "--help"},
        {"report", "--at", "-h"},
        {"--utc-offset", "--help", "report"},
        {"ics", "--from", "2027-01-01", "--to", "2027-01-02", "--output", "-h"},
    };
    for (const auto& args : cases) {
        const Result r = RunTool(args);
        EXPECT_EQ(r.status, 0) << Joined(args) << r.err;
        // rfind with position 0 matches only at the start, so this checks that stdout begins with
        // the usage text.
        EXPECT_EQ(r.out.rfind("usage: noctiva-moon", 0), 0u) << Joined(args);
        EXPECT_TRUE(r.err.empty()) << Joined(args) << r.err;
    }
}

// After a command, -h or --help tells that command alone: its own usage line
// and none of another's.
TEST(MoonTool, EachCommandHasItsOwnHelp) {
    const std::vector<std::string> commands = {"report", "month", "search", "page", "rise", "ics"};
    for (const std::string& command : commands) {
        const Result r = RunTool({"--utc-offset", "180", command, "--help"});
        EXPECT_EQ(r.status, 0) << command << r.err;
        const std::string usage = "usage: noctiva-moon ";
        ASSERT_EQ(r.out.rfind(usage, 0), 0u) << r.out;
        const std::string first = r.out.substr(0, r.out.find('\n'));
        // The command name must appear between spaces on the first usage line.
        EXPECT_NE(first.find(" " + command + " "), std::string::npos) << first;
        for (const std::string& other : commands) {
            if (other != command) {
                // Another command's usage line would show its name right after the text "MINUTES]
                // ", so the absence of that text with the name rules it out.
                EXPECT_EQ(r.out.find("MINUTES] " + other + " "), std::string::npos)
                    << command << " tells of " << other;
            }
        }
    }
    // Without a command, every command's usage.
    const Result all = RunTool({"--help"});
    for (const std::string& command : commands) {
        EXPECT_NE(all.out.find("MINUTES] " + command + " "), std::string::npos) << command;
    }
}

// Control characters become escapes such as \n or \x1b. Bytes that are not valid UTF-8 are escaped
// one byte at a time, including overlong forms, surrogates and cut sequences. A real backslash is
// doubled, and valid Cyrillic passes through unchanged. The match is by substring, so quoting is
// checked only where shown includes the quotes.
TEST(MoonTool, BadArgumentsAreEchoedEscaped) {
    struct Case {
        std::vector<std::string> args;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{"report", "--at", "2009-06-07\nT22:00"}, "'2009-06-07\\nT22:00'"},
        {{"\x1b[2Jreport"}, "'\\x1b[2Jreport'"},
        {{"report", "--at", "x\ry\tz\x7f"}, "x\\ry\\tz\\x7f"},
        {{"report", "--\x1b]0;title\x07"}, "--\\x1b]0;title\\x07"},
        {{"month", "--year",
          "\xc2\x9b"
          "2J",
          "--month", "1"},
         "\\xc2\\x9b"
         "2J"},
        {{"report", "--at", "\xff\xfe"}, "\\xff\\xfe"},
        {{"report", "--at", "\xc0\xaf"}, "\\xc0\\xaf"},           // overlong
        {{"report", "--at", "\xed\xa0\x80"}, "\\xed\\xa0\\x80"},  // surrogate
        {{"report", "--at", "1\xe2\x82"}, "'1\\xe2\\x82'"},       // cut short
        {{"report", "--at", "a\\nb"}, "a\\\\nb"},  // a real backslash stays told apart
        {{"report", "--at", "завтра"}, "'завтра'"},
    };
    for (const auto& c : cases) {
        const Result r = RunTool(c.args);
        EXPECT_EQ(r.status, 2) << Joined(c.args);
        EXPECT_TRUE(IsOneCleanLine(r.err)) << Joined(c.args) << r.err;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << Joined(c.args) << r.err;
    }
}

// A repeat is refused even with an identical value, and even when --utc-offset or --json appears
// once before the command and once after it.
TEST(MoonTool, EveryRepeatedOptionIsRefused) {
    const std::string at = "2009-06-07T22:00";
    const std::vector<std::vector<std::string>> cases = {
        {"--utc-offset", "60", "--utc-offset", "120", "report"},
        {"--utc-offset", "60", "report", "--utc-offset", "60"},
        {"--json", "report", "--json"},
        {"report", "--at", at, "--at", at},
        {"month", "--year", "2009", "--month", "1", "--year", "2010"},
        {"search", "--from", at, "--mode", "1", "--sign", "5", "--sign", "6"},
    };
    for (const auto& args : cases) {
        const Result r = RunTool(args);
        EXPECT_EQ(r.status, 2) << Joined(args);
        EXPECT_TRUE(r.out.empty()) << Joined(args);
        EXPECT_TRUE(IsOneCleanLine(r.err)) << Joined(args) << r.err;
        EXPECT_NE(r.err.find("twice"), std::string::npos) << Joined(args) << r.err;
    }
}

// Every number on the command line is an optional sign and digits, nothing
// else; the same texts are tried on every numeric option.
TEST(MoonTool, NumbersAreSignAndDigitsOnly) {
    struct NumericOption {
        // n is substituted into each form below; args builds a complete, otherwise valid command
        // line around the value under test.
        std::string n;  // a value in range
        std::function<std::vector<std::string>(const std::string&)> args;
    };
    const std::string from = "2100-11-01T18:30";
    const std::vector<NumericOption> options = {
        {"60",
         [](const std::string& v) {
             return std::vector<std::string>{"--utc-offset", v, "report", "--at",
                                             "2009-06-07T22:00"};
         }},
        {"2009",
         [](const std::string& v) {
             return std::vector<std::string>{"--utc-offset", "180", "month", "--year", v,
                                             "--month",      "6"};
         }},
        {"6",
         [](const std::string& v) {
             return std::vector<std::string>{"--utc-offset", "180",     "month", "--year",
                                             "2009",         "--month", v};
         }},
        {"1",
         [&](const std::string& v) {
             return std::vector<std::string>{"--utc-offset", "180", "search", "--from", from,
                                             "--mode",       v,     "--sign", "5"};
         }},
        {"5",
         [&](const std::string& v) {
             return std::vector<std::string>{"--utc-offset", "180", "search", "--from", from,
                                             "--mode",       "1",   "--sign", v};
         }},
        {"12",
         [&](const std::string& v) {
             return std::vector<std::string>{"--utc-offset", "180", "search",      "--from", from,
                                             "--mode",       "0",   "--lunar-day", v};
         }},
        {"14",
         [&](const std::string& v) {
             return std::vector<std::string>{"--utc-offset",
                                             "180",
                                             "search",
                                             "--from",
                                             from,
                                             "--mode",
                                             "3",
                                             "--lunar-day",
                                             "10",
                                             "--sign",
                                             "5",
                                             "--last-lunar-day",
                                             v};
         }},
    };
    // A leading plus sign and leading zeros are accepted. None of these forms has a minus, since
    // most options would then be out of range.
    const std::vector<std::string> accepted = {"{}", "+{}", "0{}", "+0{}"};
    // Refused forms include surrounding whitespace, doubled or mixed signs, decimals, exponents,
    // hex, a trailing letter, a comma, a full-width digit, the empty string, a lone sign, and
    // twenty nines in front of the value, which overflows.
    const std::vector<std::string> refused = {
        " {}",
        "{} ",
        "\t{}",
        "{}\n",
        "+ {}",
        "++{}",
        "+-{}",
        "-+{}",
        "{}.0",
        "{}e0",
        "0x{}",
        "{}x",
        "{},0",
        "１{}",
        "",
        "+",
        "-",
        " ",
        "99999999999999999999{}",
    };
    // Only the first "{}" is replaced; forms without one, such as "" or "+", are passed as they
    // are.
    const auto fill = [](const std::string& form, const std::string& n) {
        std::string s = form;
        const size_t at = s.find("{}");
        return at == std::string::npos ? s : s.replace(at, 2, n);
    };
    for (const NumericOption& o : options) {
        for (const std::string& form : accepted) {
            const auto args = o.args(fill(form, o.n));
            const Result r = RunTool(args);
            EXPECT_EQ(r.status, 0) << Joined(args) << r.err;
        }
        for (const std::string& form : refused) {
            const auto args = o.args(fill(form, o.n));
            const Result r = RunTool(args);
            EXPECT_EQ(r.status, 2) << Joined(args);
            EXPECT_TRUE(r.out.empty()) << Joined(args);
            EXPECT_TRUE(IsOneCleanLine(r.err)) << Joined(args) << r.err;
        }
    }
    // The UTC offset is the one option whose negative values are in range, so a minus is tried
    // only here.
    EXPECT_EQ(RunTool({"--utc-offset", "-60", "report", "--at", "2009-06-07T22:00"}).status, 0);
}

}  // namespace
}  // namespace noctiva::tools
