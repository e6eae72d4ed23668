/*
 * Tests reading coordinates typed as text, building a place from numbers, finding a zone's
 * coordinates and city name in zone-table text, choosing the default place from the TZ environment
 * variable, and checking the built-in city list. The zone-table test passes its table as a string,
 * so the parsing rules are checked without the system's own file. The TZ test changes the process
 * environment and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/Place.h"

namespace noctiva::core {
namespace {

TEST(Place, CoordinatesAreDecimalDegreesWithinTheirLimits) {
    struct Case {
        const char* text;
        std::optional<double> latitude;
        std::optional<double> longitude;
    };
    // Each text goes through both parsers. The rows from 90.0001 to -180 show the ranges: latitude
    // is accepted within [-90, 90] and longitude within [-180, 180], both ends included. The rows
    // after those require a plain signed decimal with digits on both sides of any dot, and reject
    // spaces, commas, exponents, hex, nan and inf.
    const Case cases[] = {
        {"55.7558", 55.7558, 55.7558},
        {"-33.8688", -33.8688, -33.8688},
        {"+37", 37, 37},
        {"0", 0, 0},
        {"90", 90, 90},
        {"-90.0", -90, -90},
        {"90.0001", std::nullopt, 90.0001},
        {"180", std::nullopt, 180},
        {"-180", std::nullopt, -180},
        {"180.5", std::nullopt, std::nullopt},
        {"1000", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"55,75", std::nullopt, std::nullopt},
        {"55.", std::nullopt, std::nullopt},
        {".5", std::nullopt, std::nullopt},
        {" 55", std::nullopt, std::nullopt},
        {"55 ", std::nullopt, std::nullopt},
        {"1e1", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"Москва", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLatitude(c.text), c.latitude) << c.text;
        EXPECT_EQ(ParseLongitude(c.text), c.longitude) << c.text;
    }
    // The exact corners 90 and -180 are accepted, while NaN and infinity are rejected like any
    // out-of-range value.
    EXPECT_TRUE(MakePlace("Полюс", 90, -180));
    EXPECT_FALSE(MakePlace("", 91, 0));
    EXPECT_FALSE(MakePlace("", 0, 180.1));
    EXPECT_FALSE(MakePlace("", std::nan(""), 0));
    EXPECT_FALSE(MakePlace("", 0, INFINITY));
}

// The zone table is outside data: only the lines that can be read count.
TEST(Place, TheZonesCityFromTheZoneTable) {
    // The fields are tab-separated: a code, the coordinates, then the zone. As the expected values
    // below show, +554521 is 55°45'21" and -3352 is 33°52'. The rows after Sydney must be skipped:
    // minutes of 99, a latitude alone, a longitude of 190°, a row with only a code, and a row with
    // no zone.
    const std::string table =
        "# comment\tEurope/Moscow\n"
        "RU\t+554521+0373704\tEurope/Moscow\tMSK+00 - Moscow area\n"
        "AU\t-3352+15113\tAustralia/Sydney\tNew South Wales (most areas)\r\n"
        "XX\t+9999+99999\tBad/Minutes\n"
        "XX\t+1060\tBad/Short\n"
        "XX\t+1000-1900000\tBad/Longitude\n"
        "XX\n"
        "XX\t+1230+04500\n"
        "IN\t+2232+08822\tAsia/Kolkata";
    const auto moscow = FindZoneCity(table, "Europe/Moscow");
    ASSERT_TRUE(moscow);
    EXPECT_NEAR(moscow->latitude, 55 + 45 / 60.0 + 21 / 3600.0, 1e-9);
    EXPECT_NEAR(moscow->longitude, 37 + 37 / 60.0 + 4 / 3600.0, 1e-9);
    const auto sydney = FindZoneCity(table, "Australia/Sydney");
    ASSERT_TRUE(sydney);
    // The sign applies to the whole value, minutes included: -(33 + 52/60) ≈ -33.8667.
    EXPECT_NEAR(sydney->latitude, -(33 + 52 / 60.0), 1e-9);
    EXPECT_NEAR(sydney->longitude, 151 + 13 / 60.0, 1e-9);
    // The comment line also mentions Europe/Moscow but must not count. Moscow is found only
    // through its data row, and the CRLF ending on the Sydney row must not stop a match.
    for (const char* zone :
         {"Bad/Minutes", "Bad/Short", "Bad/Longitude", "XX", "Europe/Paris", ""}) {
        EXPECT_FALSE(FindZoneCity(table, zone)) << zone;
    }
    // Under its Russian name when the list has it, else the zone's last part.
    EXPECT_EQ(ZonePlace(table, "Europe/Moscow")->name, "Москва");
    EXPECT_EQ(ZonePlace(table, "Asia/Kolkata")->name, "Калькутта");
    EXPECT_FALSE(ZonePlace(table, "Etc/UTC"));
    // Without a Russian name, the last path part is used, with underscores turned into spaces.
    EXPECT_EQ(
        ZonePlace("AQ\t-7824+10654\tAntarctica/Vostok_Base\n", "Antarctica/Vostok_Base")->name,
        "Vostok Base");
}

// TZ names the zone; a value that is no zone name gives none, and the
// default place is then Moscow.
TEST(Place, TheSystemZoneAndTheDefaultPlace) {
    // The TZ value is copied before it is overwritten. Only EXPECT is used before the restore, so
    // the restore below always runs.
    const char* saved = std::getenv("TZ");
    const std::string old = saved != nullptr ? saved : "";
    ::setenv("TZ", ":Asia/Tokyo", 1);
    EXPECT_EQ(SystemZoneName(), "Asia/Tokyo");
    const Place tokyo = DefaultPlace();
    EXPECT_EQ(tokyo.name, "Токио");
    EXPECT_NEAR(tokyo.latitude, 35.65, 0.01);
    ::setenv("TZ", "/usr/share/zoneinfo/Europe/Moscow", 1);
    EXPECT_EQ(SystemZoneName(), "Europe/Moscow");
    // A POSIX rule string, a path that leaves the zone directory, and a zone with no city all fall
    // back to Moscow.
    for (const char* tz : {"MSK-3", "../etc/passwd", "Etc/UTC"}) {
        ::setenv("TZ", tz, 1);
        EXPECT_EQ(DefaultPlace().name, "Москва") << tz;
    }
    if (saved != nullptr) {
        ::setenv("TZ", old.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
}

TEST(Place, TheListOfCities) {
    int zones = 0;
    for (const City& c : KnownCities()) {
        EXPECT_TRUE(IsValidPlace(c.latitude, c.longitude)) << c.name;
        EXPECT_STRNE(c.name, "") << c.zone;
        // A city's zone may be an empty string, so only cities with a zone are counted.
        zones += *c.zone != '\0' ? 1 : 0;
    }
    EXPECT_GT(KnownCities().size(), 400u);
    EXPECT_GT(zones, 250);
}

}  // namespace
}  // namespace noctiva::core
