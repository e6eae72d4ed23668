/*
 * Maps each Planet to its key and two grammatical-case names through arrays in enum order, and
 * supplies the default sampling step per planet. Also computes a short nutation series, which
 * MoonApparentLongitude adds to the lunar theory's longitude after converting Universal Time to
 * Terrestrial Time with ΔT.
 */
#include "core/Planets.h"

#include <cmath>
#include <numbers>

#include "core/MoonSky.h"

namespace noctiva::core {

namespace {

// All three arrays must follow the enum's order. at() throws std::out_of_range for any value
// outside the nine planets.
constexpr std::array<std::string_view, kPlanetCount> kKeys = {
    "sun", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune", "pluto",
};
constexpr std::array<std::string_view, kPlanetCount> kDative = {
    "Солнцу", "Меркурию", "Венере", "Марсу", "Юпитеру", "Сатурну", "Урану", "Нептуну", "Плутону",
};
constexpr std::array<std::string_view, kPlanetCount> kInstrumental = {
    "Солнцем",  "Меркурием", "Венерой",  "Марсом",   "Юпитером",
    "Сатурном", "Ураном",    "Нептуном", "Плутоном",
};

size_t IndexOf(Planet planet) {
    return static_cast<size_t>(planet);
}

}  // namespace

std::string_view PlanetKey(Planet planet) {
    return kKeys.at(IndexOf(planet));
}

std::string_view PlanetDative(Planet planet) {
    return kDative.at(IndexOf(planet));
}

std::string_view PlanetInstrumental(Planet planet) {
    return kInstrumental.at(IndexOf(planet));
}

// Uranus, Neptune and Pluto break out of the switch and fall through to 32 days.
double PlanetSky::StepDays(Planet planet) const {
    switch (planet) {
        case Planet::Mercury:
            return 2;
        case Planet::Sun:
        case Planet::Venus:
        case Planet::Mars:
            return 8;
        case Planet::Jupiter:
        case Planet::Saturn:
            return 16;
        case Planet::Uranus:
        case Planet::Neptune:
        case Planet::Pluto:
            break;
    }
    return 32;
}

// t is in Julian centuries from J2000.0. The arguments are the Moon's node and the mean longitudes
// of the Sun and Moon; the sum is in arc seconds and is then converted to degrees.
double NutationInLongitude(JulianDay jdTT) {
    constexpr double kDegree = std::numbers::pi / 180;
    const double t = (jdTT - 2451545.0) / 36525.0;
    const double node = (125.04452 - 1934.136261 * t) * kDegree;
    const double sun = (280.4665 + 36000.7698 * t) * kDegree;
    const double moon = (218.3165 + 481267.8813 * t) * kDegree;
    const double arcsec = -17.20 * std::sin(node) - 1.32 * std::sin(2 * sun) -
                          0.23 * std::sin(2 * moon) + 0.21 * std::sin(2 * node);
    return arcsec / 3600;
}

double MoonApparentLongitude(JulianDay jdUT) {
    // ΔT is in seconds, so dividing by 86400 gives the fraction of a day to add to the Julian Day.
    const JulianDay tt = jdUT + DeltaTSeconds(jdUT) / 86400.0;
    const double l = MoonPositionAt(tt).longitude + NutationInLongitude(tt);
    // fmod keeps the sign of its argument, so a negative result gets 360 added: −5 becomes 355.
    const double r = std::fmod(l, 360.0);
    return r < 0 ? r + 360.0 : r;
}

}  // namespace noctiva::core
