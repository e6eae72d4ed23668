// Runs the built noctiva-moon program itself, for what only its entry does.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// The program's standard error with the given TZ (and no TZDIR).
std::string ErrorOutput(const std::string& tz, const std::string& args) {
    const std::string command =
        "env -u TZDIR TZ='" + tz + "' '" NOCTIVA_MOON_PATH "' " + args + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string text;
    std::array<char, 256> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        text.append(buffer.data(), n);
    }
    pclose(pipe);
    return text;
}

TEST(MoonProgram, WarnsOnceAboutAZoneThatGivesUtcSilently) {
    struct Case {
        std::string tz;
        std::string shown;  // in the warning; empty when there is none
    };
    const Case cases[] = {
        {"Nowhere/Atlantis", "'Nowhere/Atlantis'"},
        {":/nonexistent/zone", "':/nonexistent/zone'"},
        {"AB-3", "'AB-3'"},
        {"Nowhere\x1b[2J", "'Nowhere\\x1b[2J'"},
        {"MSK-3", ""},
        {"<+0330>-3:30", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string err = ErrorOutput(c.tz, "month --year 2009 --month 12");
        if (!c.shown.empty()) {
            EXPECT_EQ(err.find("noctiva-moon: warning: "), 0u) << c.tz << ": " << err;
            EXPECT_NE(err.find(c.shown), std::string::npos) << c.tz << ": " << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << c.tz << ": " << err;
        } else {
            EXPECT_EQ(err, "") << c.tz;
        }
        // A zone given on the command line leaves TZ unused.
        EXPECT_EQ(ErrorOutput(c.tz, "--utc-offset 180 month --year 2009 --month 12"), "") << c.tz;
    }
}

}  // namespace
