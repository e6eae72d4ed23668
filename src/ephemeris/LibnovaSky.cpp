/*
 * Computes a planet's or the Sun's apparent geocentric ecliptic longitude of date, in degrees,
 * from libnova's heliocentric positions. Earth's position is turned into rectangular coordinates,
 * and the planet's position is corrected for light time and then for aberration. The result is
 * precessed from J2000 to the date and has nutation in longitude added. Every step works in
 * radians, and degrees are only produced at the end.
 */
#include "ephemeris/LibnovaSky.h"

#include <libnova/earth.h>
#include <libnova/jupiter.h>
#include <libnova/mars.h>
#include <libnova/mercury.h>
#include <libnova/neptune.h>
#include <libnova/nutation.h>
#include <libnova/pluto.h>
#include <libnova/saturn.h>
#include <libnova/uranus.h>
#include <libnova/venus.h>

#include <cmath>
#include <numbers>

namespace noctiva::ephemeris {

namespace {

using core::JulianDay;
using core::Planet;

constexpr double kDegree = std::numbers::pi / 180;
// Days of light time per astronomical unit.
constexpr double kLightDaysPerAu = 0.0057755183;
// The constant of aberration in degrees.
constexpr double kAberration = 20.49552 / 3600;

struct Vec3 {
    double x, y, z;
};

// Heliocentric ecliptic coordinates, J2000, in astronomical units.
Vec3 Rectangular(const ln_helio_posn& p) {
    // L and B arrive in degrees and R in astronomical units.
    const double l = p.L * kDegree;
    const double b = p.B * kDegree;
    return {p.R * std::cos(b) * std::cos(l), p.R * std::cos(b) * std::sin(l), p.R * std::sin(b)};
}

using HelioFn = void (*)(double, ln_helio_posn*);

// Gives no function for the Sun, which Longitude handles without one.
HelioFn HelioOf(Planet planet) {
    switch (planet) {
        case Planet::Mercury:
            return ln_get_mercury_helio_coords;
        case Planet::Venus:
            return ln_get_venus_helio_coords;
        case Planet::Mars:
            return ln_get_mars_helio_coords;
        case Planet::Jupiter:
            return ln_get_jupiter_helio_coords;
        case Planet::Saturn:
            return ln_get_saturn_helio_coords;
        case Planet::Uranus:
            return ln_get_uranus_helio_coords;
        case Planet::Neptune:
            return ln_get_neptune_helio_coords;
        case Planet::Pluto:
            return ln_get_pluto_helio_coords;
        case Planet::Sun:
            break;
    }
    return nullptr;
}

// Ecliptic longitude and latitude of J2000 to those of the date, in
// radians (the rigorous precession of ecliptic coordinates from J2000).
void PrecessFromJ2000(double& lambda, double& beta, JulianDay jdTT) {
    // t is Julian centuries since J2000. The polynomials are in arc seconds, so they are divided
    // by 3600 and then turned into radians. At jdTT 2451545.0, t is 0, so eta and p are 0 and pi -
    // atan2(a, b) gives back the J2000 lambda.
    const double t = (jdTT - 2451545.0) / 36525.0;
    const double eta = (47.0029 * t - 0.03302 * t * t + 0.000060 * t * t * t) / 3600 * kDegree;
    const double pi = (174.876384 + (-869.8089 * t + 0.03536 * t * t) / 3600) * kDegree;
    const double p = (5029.0966 * t + 1.11113 * t * t - 0.000006 * t * t * t) / 3600 * kDegree;
    const double a =
        std::cos(eta) * std::cos(beta) * std::sin(pi - lambda) - std::sin(eta) * std::sin(beta);
    const double b = std::cos(beta) * std::cos(pi - lambda);
    const double c =
        std::cos(eta) * std::sin(beta) + std::sin(eta) * std::cos(beta) * std::sin(pi - lambda);
    lambda = p + pi - std::atan2(a, b);
    beta = std::asin(c);
}

}  // namespace

double LibnovaSky::Longitude(Planet planet, JulianDay jdTT) const {
    ln_helio_posn earthPos{};
    ln_get_earth_helio_coords(jdTT, &earthPos);
    const Vec3 earth = Rectangular(earthPos);
    // The Sun's geometric longitude, J2000.
    const double sun = std::atan2(-earth.y, -earth.x);

    double lambda = 0;
    double beta = 0;
    if (planet == Planet::Sun) {
        lambda = sun;
        // The Sun's latitude is the negative of the Earth's heliocentric latitude.
        beta = std::atan2(-earth.z, std::hypot(earth.x, earth.y));
        // Aberration, with the light time of the Sun folded in.
        lambda -= kAberration / earthPos.R * kDegree;
    } else {
        // The planet where it was when its light left it.
        const HelioFn helio = HelioOf(planet);
        Vec3 d{};
        double tau = 0;
        // The first pass, with tau 0, gives the geometric distance. The second pass takes the
        // planet at jdTT minus that light time. At 1 AU, tau is about 0.0058 days.
        for (int i = 0; i < 2; ++i) {
            ln_helio_posn p{};
            helio(jdTT - tau, &p);
            const Vec3 v = Rectangular(p);
            d = {v.x - earth.x, v.y - earth.y, v.z - earth.z};
            tau = kLightDaysPerAu * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        // The geocentric direction is taken from the light-time-corrected offset d.
        lambda = std::atan2(d.y, d.x);
        beta = std::atan2(d.z, std::hypot(d.x, d.y));
        // Annual aberration (the Earth's orbit's eccentricity term included).
        const double t = (jdTT - 2451545.0) / 36525.0;
        // e is the eccentricity of the Earth's orbit, and perihelion is its perihelion longitude,
        // both as functions of t.
        const double e = 0.016708634 - 0.000042037 * t;
        const double perihelion = (102.93735 + 1.71946 * t) * kDegree;
        // The correction in degrees is divided by cos(beta), because a fixed angle on the sky
        // spans more longitude away from the ecliptic.
        lambda += (-kAberration * std::cos(sun - lambda) +
                   e * kAberration * std::cos(perihelion - lambda)) /
                  std::cos(beta) * kDegree;
    }
    PrecessFromJ2000(lambda, beta, jdTT);
    ln_nutation nutation{};
    ln_get_nutation(jdTT, &nutation);
    // fmod keeps the sign, so a result of -10 degrees becomes 350 on the next line.
    const double degrees = std::fmod(lambda / kDegree + nutation.longitude, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

}  // namespace noctiva::ephemeris
