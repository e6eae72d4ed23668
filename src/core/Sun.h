#pragma once
// The Sun seen from the centre of the Earth, to a few arc seconds: the
// Earth's heliocentric place from the main terms of the VSOP87 planetary
// theory (as J. Meeus truncates them for the Earth), turned into the Sun's
// geocentric place on the mean ecliptic and equator of date, with the
// aberration of light and without nutation, the frame the Moon's series
// gives its place in, so that the two can be compared directly.

#include "core/Place.h"
#include "core/TimeBase.h"

namespace noctiva::core {

struct SunPosition {
    double longitude = 0;       // degrees, 0 up to below 360
    double latitude = 0;        // degrees
    double distanceAu = 0;      // astronomical units
    double rightAscension = 0;  // degrees, 0 up to below 360
    double declination = 0;     // degrees
};

// At a Julian Day of Terrestrial Time.
SunPosition SunPositionAt(JulianDay jdTT);

// The kilometres of one astronomical unit.
inline constexpr double kAstronomicalUnitKm = 149597870.7;

// The altitude of the Sun's centre above the horizon plane of the place,
// in degrees, after parallax and without refraction, at a Universal Time.
double SunAltitudeAt(const Place& place, DateSerial ut);

}  // namespace noctiva::core
