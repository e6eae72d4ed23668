// Runs the built noctiva-moon program itself, for what only its entry does.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../descriptions/ZipFixtures.h"
#include "RunTool.h"

namespace {

using noctiva::descriptions::testing::MakeZip;
using noctiva::descriptions::testing::ReadBytes;
using noctiva::descriptions::testing::TempFolder;
using noctiva::descriptions::testing::WriteBytes;

using noctiva::tools::Command;
using noctiva::tools::RunCommand;

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

const std::string kProgram = Quoted(NOCTIVA_MOON_PATH);
const std::string kIcs =
    " --utc-offset 180 ics --from 2027-01-01 --to 2027-12-31 --what phases,days,signs";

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

namespace {

// Every form of the tool, its output going where it cannot be written: the
// status is 1 and stderr says so in one line, with the reason.
TEST(MoonProgram, EveryFormFailsWhenItsOutputCannotBeWritten) {
    TempFolder dir;
    const std::string package = dir.file("Лунные дни.mpk");
    MakeZip(package, {{"md_15.htm", "md15"},
                      {"z_09.htm", "z9"},
                      {"f_03.htm", "f3"},
                      {"q_01.htm", "q1"},
                      {"vn_02.htm", "vn2"}});
    const std::string forms[] = {
        " --utc-offset 180 report --at 2009-06-07T22:00",
        " --utc-offset 180 month --year 2009 --month 12",
        " --utc-offset 180 search --from 2009-12-01T18:30 --mode 1 --sign 5",
        " --utc-offset 180 page --at 2009-06-07T22:00 --package " + Quoted(package),
        kIcs,
        " --help",
    };
    struct Sink {
        std::string redirection;
        std::string reason;
    };
    const Sink sinks[] = {
        {">/dev/full", "No space left on device"},
        {">&-", "Bad file descriptor"},
    };
    for (const std::string& form : forms) {
        // Written where it can be, the same form succeeds.
        const Command fine = RunCommand(kProgram + form + " 2>&1 >/dev/null");
        EXPECT_EQ(fine.status, 0) << form << ": " << fine.out;
        for (const Sink& sink : sinks) {
            const Command r = RunCommand(kProgram + form + " 2>&1 " + sink.redirection);
            EXPECT_EQ(r.status, 1) << form << " " << sink.redirection;
            EXPECT_EQ(r.out, "noctiva-moon: cannot write the output: " + sink.reason + "\n")
                << form << " " << sink.redirection;
        }
    }
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The files in the folder, by name.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The calendar without its creation stamps, which follow the clock.
std::string WithoutStamps(const std::string& ics) {
    std::string s;
    size_t begin = 0;
    while (begin < ics.size()) {
        size_t end = ics.find('\n', begin);
        end = end == std::string::npos ? ics.size() : end + 1;
        if (ics.compare(begin, 8, "DTSTAMP:") != 0) {
            s.append(ics, begin, end - begin);
        }
        begin = end;
    }
    return s;
}

// ics --output writes the calendar standard output would get, and replaces
// the file only with a complete one.
TEST(MoonProgram, IcsOutputReplacesTheFileOnlyWithTheWholeCalendar) {
    TempFolder dir;
    const std::string file = dir.file("луна.ics");
    const Command stdoutCopy = RunCommand(kProgram + kIcs);
    ASSERT_EQ(stdoutCopy.status, 0);

    // A new file: nothing on stdout or stderr, the mode a redirection gives.
    Command r = RunCommand("umask 027; " + kProgram + kIcs + " --output " + Quoted(file) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(WithoutStamps(ReadBytes(file)), WithoutStamps(stdoutCopy.out));
    EXPECT_EQ(ModeOf(file), 0640u);

    // An old file keeps its mode; a link stays a link to the new calendar.
    WriteBytes(file, "old");
    ::chmod(file.c_str(), 0600);
    const std::string link = dir.file("link.ics");
    std::filesystem::create_symlink(file, link);
    r = RunCommand(kProgram + kIcs + " --output " + Quoted(link) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(WithoutStamps(ReadBytes(file)), WithoutStamps(stdoutCopy.out));
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"link.ics", "луна.ics"}));

    // Writes that fail half-way (a file size limit stops them as a full disk
    // would), a folder that is not there, a device that takes nothing: status
    // 1, one line naming the file, the old calendar as it was, nothing left
    // beside it.
    WriteBytes(file, "old");
    const std::string missing = dir.file("nowhere/луна.ics");
    const struct {
        std::string command;
        std::string said;
    } failures[] = {
        {"trap '' XFSZ; ulimit -f 40; " + kProgram + kIcs + " --output " + Quoted(file),
         "cannot write '" + file + "': File too large\n"},
        {kProgram + kIcs + " --output " + Quoted(missing),
         "cannot write '" + missing + "': No such file or directory\n"},
        {kProgram + kIcs + " --output /dev/full",
         "cannot write '/dev/full': No space left on device\n"},
    };
    for (const auto& f : failures) {
        r = RunCommand(f.command + " 2>&1");
        EXPECT_EQ(r.status, 1) << f.command;
        EXPECT_EQ(r.out, "noctiva-moon: " + f.said) << f.command;
        EXPECT_EQ(ReadBytes(file), "old") << f.command;
        EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"link.ics", "луна.ics"}))
            << f.command;
    }
}

}  // namespace
