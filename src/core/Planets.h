#pragma once
// The Sun and the planets as the Moon's aspects see them: their names, and
// the source of their apparent geocentric longitudes, which a library outside
// the core provides (tests give their own).

#include <array>
#include <string_view>

#include "core/TimeBase.h"

namespace noctiva::core {

// The Sun counts as a planet here, as aspects count it.
enum class Planet : int {
    Sun,
    Mercury,
    Venus,
    Mars,
    Jupiter,
    Saturn,
    Uranus,
    Neptune,
    Pluto,
};
inline constexpr int kPlanetCount = 9;
inline constexpr std::array<Planet, kPlanetCount> kAllPlanets = {
    Planet::Sun,    Planet::Mercury, Planet::Venus,   Planet::Mars,  Planet::Jupiter,
    Planet::Saturn, Planet::Uranus,  Planet::Neptune, Planet::Pluto,
};

// "sun", "mercury", ... "pluto".
std::string_view PlanetKey(Planet planet);
// "Юпитеру": to whom an aspect is made ("трин Юпитеру").
std::string_view PlanetDative(Planet planet);
// "Юпитером": with whom a conjunction is made ("соединение с Юпитером").
std::string_view PlanetInstrumental(Planet planet);

// Apparent geocentric ecliptic longitudes of date (with light time,
// aberration and nutation), in degrees from 0 up to below 360.
class PlanetSky {
  public:
    virtual ~PlanetSky() = default;
    // At a Julian Day of Terrestrial Time.
    virtual double Longitude(Planet planet, JulianDay jdTT) const = 0;
    // The days between two longitudes of a planet that a search over time
    // computes; it interpolates between them (through eight). The default
    // keeps the real planets within three arc seconds: two days for Mercury,
    // eight for the Sun, Venus and Mars, 16 for Jupiter and Saturn, 32 for
    // the rest.
    virtual double StepDays(Planet planet) const;
};

// The nutation in longitude in degrees at a Julian Day of Terrestrial Time,
// from its four largest terms (to about half an arc second).
double NutationInLongitude(JulianDay jdTT);

// The Moon's apparent geocentric ecliptic longitude of date at a Universal
// Time Julian Day: the fuller lunar theory of moonrise, ΔT and nutation
// added; degrees from 0 up to below 360.
double MoonApparentLongitude(JulianDay jdUT);

}  // namespace noctiva::core
