#pragma once
// Small pieces of spherical astronomy that the core's series share: a root
// finder for instants, and ecliptic to equatorial coordinates.

#include <cmath>
#include <numbers>

namespace noctiva::core::sky {

// The root of f, which changes sign between a (where it is fa) and b (fb),
// to within `tolerance`, by regula falsi with the Illinois change, in at most
// maxSteps evaluations of f.
template <class F>
double FalsePositionRoot(F f, double a, double fa, double b, double fb, double tolerance,
                         int maxSteps) {
    int side = 0;
    for (int i = 0; i < maxSteps && b - a > tolerance; ++i) {
        double c = (a * fb - b * fa) / (fb - fa);
        if (!(c > a && c < b)) {
            c = (a + b) / 2;
        }
        const double fc = f(c);
        if ((fc < 0) == (fa < 0)) {
            a = c;
            fa = fc;
            if (side == -1) {
                fb /= 2;
            }
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1) {
                fa /= 2;
            }
            side = 1;
        }
    }
    return fb == fa ? (a + b) / 2 : (a * fb - b * fa) / (fb - fa);
}

// Right ascension (0 to 360) and declination, degrees.
struct Equatorial {
    double rightAscension = 0;
    double declination = 0;
};

// Ecliptic longitude and latitude of date, degrees, to equatorial
// coordinates, with the mean obliquity of the ecliptic t Julian centuries
// from J2000.
inline Equatorial EquatorialOfEcliptic(double longitude, double latitude, double t) {
    constexpr double kDegree = std::numbers::pi / 180;
    const double eps =
        (23.4392911111 - (46.8150 * t + 0.00059 * t * t - 0.001813 * t * t * t) / 3600) * kDegree;
    const double lam = longitude * kDegree;
    const double bet = latitude * kDegree;
    const double ra =
        std::atan2(std::sin(lam) * std::cos(eps) - std::tan(bet) * std::sin(eps), std::cos(lam)) /
        kDegree;
    Equatorial e;
    e.rightAscension = ra < 0 ? ra + 360 : ra;
    e.declination =
        std::asin(std::sin(bet) * std::cos(eps) + std::cos(bet) * std::sin(eps) * std::sin(lam)) /
        kDegree;
    return e;
}

}  // namespace noctiva::core::sky
