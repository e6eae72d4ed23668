/*
 * Checks that ZoneWarning warns for a TZ string exactly when the C library falls back to UTC,
 * using the library itself as the judge. A fixture builds a temporary zone folder holding a
 * hand-made compiled zone, a non-zone file and a folder. For each case the warning is compared
 * with LibraryOffsets, which sets TZ and TZDIR, reads the January and July offsets and then
 * restores the environment. EscapeControls, which quotes the TZ string inside warnings, is tested
 * separately on text and broken UTF-8.
 */
#include "core/ZoneCheck.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace noctiva::core {
namespace {

namespace fs = std::filesystem;

// A zone folder with one real compiled zone three hours east of Greenwich
// ("Good/Zone"), a file that is not a zone and a folder.
class ZoneFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "zonecheck-XXXXXX";
        // mkdtemp replaces the trailing XXXXXX in place, which is why the writable pattern.data()
        // buffer is passed and then copied into dir_.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "Good");
        fs::create_directories(dir_ / "Bad");
        fs::create_directories(dir_ / "Dir");
        // Header, one local time type of +10800 s and its name "FIX".
        std::string zone = std::string("TZif") + std::string(16, '\0');
        // Six 4-byte big-endian counts: UT/local indicators, standard/wall indicators, leap
        // seconds, transitions, local time types (1) and name characters (4).
        for (const int count : {0, 0, 0, 0, 1, 4}) {
            zone += std::string{0, 0, 0, static_cast<char>(count)};
        }
        // One local time type: a 4-byte offset of 0x2a30 = 10800 seconds (three hours), a daylight
        // flag of 0 and a name index of 0.
        zone += std::string{0, 0, 0x2a, 0x30, 0, 0};
        // The four name characters, including the terminating zero, match the count of 4 given in
        // the header.
        zone += std::string("FIX") + '\0';
        // Binary mode keeps the embedded zero bytes and the exact layout when the file is written.
        std::ofstream(dir_ / "Good" / "Zone", std::ios::binary) << zone;
        std::ofstream(dir_ / "Bad" / "NotZone") << "# not a zone\n";
    }
    // Removes the whole temporary tree, including the zone files made in SetUp.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// The C library's offsets from Universal Time in January and July under
// the given TZ and TZDIR.
std::pair<long, long> LibraryOffsets(const std::string& tz, const std::string& tzdir) {
    setenv("TZ", tz.c_str(), 1);
    setenv("TZDIR", tzdir.c_str(), 1);
    // tzset makes the C library reread TZ and TZDIR, so the calls below use the zone under test.
    tzset();
    std::pair<long, long> offsets;
    // A zone with daylight saving can read 0 in one season only, so two dates half a year apart
    // are sampled; only 0 in both months counts as a fallback to UTC.
    const time_t january = 1230768000;  // 2009-01-01
    const time_t july = 1246406400;     // 2009-07-01
    struct tm tm {};
    localtime_r(&january, &tm);
    // tm_gmtoff is in seconds east of Universal Time, so the hand-made zone gives 10800 in both
    // months.
    offsets.first = tm.tm_gmtoff;
    localtime_r(&july, &tm);
    offsets.second = tm.tm_gmtoff;
    // Both variables are unset and tzset is called again, so later cases and tests see the
    // process's own zone.
    unsetenv("TZ");
    unsetenv("TZDIR");
    tzset();
    return offsets;
}

TEST_F(ZoneFolder, WarnsExactlyWhenTheLibraryFallsBackToUtc) {
    const std::string good = (dir_ / "Good" / "Zone").string();
    struct Case {
        std::string tz;
        bool inFolder;  // TZDIR is the folder above, else the system's
        bool warns;
    };
    const Case cases[] = {
        {"Good/Zone", true, false},
        {":Good/Zone", true, false},
        {"Good//Zone", true, false},
        {good, false, false},
        {":" + good, false, false},
        {"MSK-3", true, false},
        {":MSK-3", true, false},
        {"<+0330>-3:30", true, false},
        {"EST5EDT,M3.2.0,M11.1.0", true, false},
        {"abc+5", true, false},
        {"ABC- 3", true, false},
        {"ABC+-3", true, false},
        {"MSK-3garbage", true, false},
        {"Good/Zone", false, true},  // not in the system's folder
        {"Missing/Zone", true, true},
        {":Missing/Zone", true, true},
        {"Bad/NotZone", true, true},
        {"Dir", true, true},
        {":/nonexistent/zone", true, true},
        {"Good/Zone ", true, true},
        {" MSK-3", true, true},
        {"ABC", true, true},
        {"AB-3", true, true},
        {"<+3>-3", true, true},
        {"<ABC", true, true},
        {"ABC 3", true, true},
        {"ABC+", true, true},
        {"ABC--", true, true},
        {"ÄBC-3", true, true},
        {"Bad\nZone", true, true},
    };
    for (const Case& c : cases) {
        // When inFolder is false, TZDIR is passed as an empty string.
        const std::string tzdir = c.inFolder ? dir_.string() : "";
        const std::string warning = ZoneWarning(c.tz.c_str(), tzdir.c_str());
        EXPECT_EQ(!warning.empty(), c.warns) << "[" << c.tz << "] " << warning;
        const auto [january, july] = LibraryOffsets(c.tz, tzdir);
        // The second expectation keeps the case table honest: a case marked as warning must really
        // make the library fall back, and the others must not.
        EXPECT_EQ(january == 0 && july == 0, c.warns)
            << "[" << c.tz << "] the C library gives " << january << " and " << july;
        if (c.warns) {
            // A warning quotes the TZ string after EscapeControls and stays on one line, even for
            // the case that contains a newline.
            EXPECT_NE(warning.find("'" + EscapeControls(c.tz) + "'"), std::string::npos) << warning;
            EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
        }
    }
    // A null pointer, an empty string and a lone colon must give no warning.
    for (const char* quiet : {static_cast<const char*>(nullptr), "", ":"}) {
        EXPECT_EQ(ZoneWarning(quiet, dir_.c_str()), "");
    }
}

// Well-formed UTF-8 passes unchanged, including a no-break space. C0 controls, DEL, C1 controls,
// overlong forms, code points above U+10FFFF, cut-short sequences and stray continuation bytes are
// shown byte by byte as lowercase \xHH.
TEST(EscapeControls, KeepsTextAndEscapesControlsAndBrokenBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"Луна 🌕 «полная»", "Луна 🌕 «полная»"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1f\x20\x7e\x7f", "\\x1f ~\\x7f"},
        {"\xc2\x80\xc2\x9f\xc2\xa0",
         "\\xc2\\x80\\xc2\\x9f\xc2\xa0"},              // C1 controls, no-break space
        {"\xc1\xbf", "\\xc1\\xbf"},                    // overlong
        {"\xe0\x80\x80", "\\xe0\\x80\\x80"},           // overlong
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
        {"\xf0\x9f\x8c", "\\xf0\\x9f\\x8c"},           // cut short
        {"\x80z", "\\x80z"},                           // stray continuation
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(EscapeControls(text), shown);
    }
}

}  // namespace
}  // namespace noctiva::core
