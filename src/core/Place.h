#pragma once
// Where the user stands: a named place with its latitude and longitude, the
// place of the system time zone's own city, and the list of cities a user
// picks a place from.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace noctiva::core {

// Degrees, north and east positive.
struct Place {
    std::string name;
    double latitude = 0;   // -90 to 90
    double longitude = 0;  // -180 to 180
};

// Finite, the latitude within ±90 and the longitude within ±180.
bool IsValidPlace(double latitude, double longitude);
// A place when the coordinates are valid, nothing otherwise.
std::optional<Place> MakePlace(std::string name, double latitude, double longitude);

// Decimal degrees as settings and the command line store them: an optional
// sign, digits, optionally a point and more digits ("55.7558", "-0.13",
// "+37"); nothing else, no spaces, no exponent. Nothing for other text or a
// value beyond the limit (90 for a latitude, 180 for a longitude).
std::optional<double> ParseLatitude(std::string_view text);
std::optional<double> ParseLongitude(std::string_view text);

// A city of the list: its Russian name, its zone when the zone table names
// it as a zone's city ("" otherwise), and its coordinates.
struct City {
    const char* name;
    const char* zone;
    double latitude;
    double longitude;
};

// The Russian cities of more than 100,000 inhabitants, the capitals of the
// world and the cities that name a zone of the zone table, by name.
std::span<const City> KnownCities();

// A zone's own city in the zone table (zone1970.tab): the coordinates of
// the line whose third column is the zone. The table is outside data: lines
// that cannot be read are skipped, and nothing is returned when no readable
// line names the zone.
struct ZoneCity {
    double latitude = 0;
    double longitude = 0;
};
std::optional<ZoneCity> FindZoneCity(std::string_view table, std::string_view zone);

// The name of the system's zone: TZ when it names a zone ("Europe/Moscow",
// ":Europe/Moscow"), else the zone file that /etc/localtime links to, else
// /etc/timezone. Nothing when none of these gives a name.
std::optional<std::string> SystemZoneName();

// The place of a zone: its city in the zone table, under its Russian name
// when the list has the city, else the zone's last part ("Kolkata"). Nothing
// when the table does not have the zone.
std::optional<Place> ZonePlace(std::string_view table, std::string_view zone);

// The place without a choice: the system zone's own city from the system's
// zone table; Moscow when the zone has no city (UTC) or the table cannot be
// read.
Place DefaultPlace();
Place MoscowPlace();

}  // namespace noctiva::core
