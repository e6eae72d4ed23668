/*
 * Computes where the Sun stands as seen from the Earth's centre, and how high it stands above a
 * given place's horizon. The Earth's heliocentric longitude, latitude and radius are each a
 * polynomial in tau whose coefficients are sums of the periodic series tables. These are turned
 * into the geocentric Sun, given small fixed-frame and aberration corrections, and passed to
 * sky::EquatorialOfEcliptic for right ascension and declination. The altitude function asks for
 * that position at Terrestrial Time but takes sidereal time from the Universal Time Julian Day. It
 * then subtracts the observer's position from the Sun's vector and measures the angle above the
 * horizon plane.
 */
#include "core/Sun.h"

#include <cmath>
#include <numbers>

#include "core/MoonSky.h"
#include "core/SkyMath.h"

namespace noctiva::core {

namespace {

// Radians in one degree, so dividing an angle in radians by it gives degrees.
constexpr double kDegree = std::numbers::pi / 180;
constexpr double kJ2000 = 2451545.0;
// Lets the Sun's distance be expressed in Earth radii, the unit of the observer offset used in the
// altitude.
constexpr double kEarthRadiusKm = 6378.14;

// A periodic term: amplitude (in 1e-8 radians or astronomical units), phase
// (radians) and frequency (radians per thousand Julian years).
struct Term {
    double a, b, c;
};

// The tables kL0 to kL5 are multiplied by tau to the powers 0 to 5. At tau = 0 only the constant
// terms remain, so kL0's first term gives 1.75347046 radians after division by 1e8.
constexpr Term kL0[] = {
    {175347046, 0, 0},
    {3341656, 4.6692568, 6283.0758500},
    {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},
    {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},
    {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},
    {1199, 1.1096, 1577.3435},
    {990, 5.233, 5884.927},
    {902, 2.045, 26.298},
    {857, 3.508, 398.149},
    {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},
    {492, 4.205, 775.523},
    {357, 2.920, 0.067},
    {317, 5.849, 11790.629},
    {284, 1.899, 796.298},
    {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},
    {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},
    {202, 2.458, 6069.777},
    {156, 0.833, 213.299},
    {132, 3.411, 2942.463},
    {126, 1.083, 20.775},
    {115, 0.645, 0.980},
    {103, 0.636, 4694.003},
    {102, 0.976, 15720.839},
    {102, 4.267, 7.114},
    {99, 6.21, 2146.17},
    {98, 0.68, 155.42},
    {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},
    {85, 3.67, 71430.70},
    {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},
    {74, 3.50, 3154.69},
    {74, 4.68, 801.82},
    {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},
    {57, 2.78, 6286.60},
    {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},
    {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},
    {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},
    {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},
    {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},
    {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
// The leading term, 628331966747 / 1e8 ≈ 6283.32 radians per thousand years, carries the steady
// advance of longitude, about 6.28 radians a year.
constexpr Term kL1[] = {
    {628331966747, 0, 0},       {206059, 2.678235, 6283.075850},
    {4303, 2.6351, 12566.1517}, {425, 1.590, 3.523},
    {119, 5.796, 26.298},       {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},         {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.40, 796.30},         {36, 0.47, 775.52},
    {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},        {19, 4.97, 213.30},
    {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},        {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},        {12, 2.08, 4694.00},
    {11, 0.77, 553.57},         {10, 1.30, 6286.60},
    {10, 4.24, 1349.87},        {9, 2.70, 242.73},
    {9, 5.64, 951.72},          {8, 5.30, 2352.87},
    {6, 2.65, 9437.76},         {6, 4.67, 4690.48},
};
constexpr Term kL2[] = {
    {52919, 0, 0},     {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30}, {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52}, {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.30}, {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15}, {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
constexpr Term kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0},          {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
constexpr Term kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr Term kL5[] = {{1, 3.14, 0}};
// The latitude series has no constant term and only two powers of tau, so the latitude stays
// within a few millionths of a radian.
constexpr Term kB0[] = {
    {280, 3.199, 84334.662}, {102, 5.422, 5507.553}, {80, 3.88, 5223.69},
    {44, 3.70, 2352.87},     {32, 4.00, 1577.34},
};
constexpr Term kB1[] = {{9, 3.90, 5507.55}, {6, 1.73, 5223.69}};
// The constant term gives a baseline of 1.00013989 AU that the periodic terms modulate.
constexpr Term kR0[] = {
    {100013989, 0, 0},
    {1670700, 3.0984635, 6283.0758500},
    {13956, 3.05525, 12566.15170},
    {3084, 5.1985, 77713.7715},
    {1628, 1.1739, 5753.3849},
    {1576, 2.8469, 7860.4194},
    {925, 5.453, 11506.770},
    {542, 4.564, 3930.210},
    {472, 3.661, 5884.927},
    {346, 0.964, 5507.553},
    {329, 5.900, 5223.694},
    {307, 0.299, 5573.143},
    {243, 4.273, 11790.629},
    {212, 5.847, 1577.344},
    {186, 5.022, 10977.079},
    {175, 3.012, 18849.228},
    {110, 5.055, 5486.778},
    {98, 0.89, 6069.78},
    {86, 5.69, 15720.84},
    {86, 1.27, 161000.69},
    {65, 0.27, 17260.15},
    {63, 0.92, 529.69},
    {57, 2.01, 83996.85},
    {56, 5.24, 71430.70},
    {49, 3.25, 2544.31},
    {47, 2.58, 775.52},
    {45, 5.54, 9437.76},
    {43, 6.01, 6275.96},
    {39, 5.36, 4694.00},
    {38, 2.39, 8827.39},
    {37, 0.83, 19651.05},
    {37, 4.90, 12139.55},
    {36, 1.67, 12036.46},
    {35, 1.84, 2942.46},
    {33, 0.24, 7084.90},
    {32, 0.18, 5088.63},
    {32, 1.78, 398.15},
    {28, 1.21, 6286.60},
    {28, 1.90, 6279.55},
    {26, 4.59, 10447.39},
};
constexpr Term kR1[] = {
    {103019, 1.107490, 6283.075850},
    {1721, 1.0644, 12566.1517},
    {702, 3.142, 0},
    {32, 1.02, 18849.23},
    {31, 2.84, 5507.55},
    {25, 1.32, 5223.69},
    {18, 1.42, 1577.34},
    {10, 5.91, 10977.08},
    {9, 1.42, 6275.96},
    {9, 0.27, 5486.78},
};
constexpr Term kR2[] = {
    {4359, 5.7846, 6283.0758}, {124, 5.579, 12566.152}, {12, 3.14, 0},
    {9, 3.63, 77713.77},       {6, 1.87, 5573.14},      {3, 5.47, 18849.23},
};
constexpr Term kR3[] = {{145, 4.273, 6283.076}, {7, 3.92, 12566.15}};
constexpr Term kR4[] = {{4, 2.56, 6283.08}};

// The array length is deduced from each table. The result is still in units of 1e-8 radian or AU,
// which the caller divides out.
template <size_t N>
double Sum(const Term (&terms)[N], double tau) {
    double s = 0;
    for (const Term& t : terms) {
        s += t.a * std::cos(t.b + t.c * tau);
    }
    return s;
}

// std::fmod keeps the sign of its argument, so -10 gives -10 and then 350, while 725 gives 5.
double Normalized(double degrees) {
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

}  // namespace

SunPosition SunPositionAt(JulianDay jdTT) {
    // tau counts Julian millennia and t Julian centuries from J2000; jdTT = 2451545 + 365250 gives
    // tau = 1 and t = 10.
    const double tau = (jdTT - kJ2000) / 365250.0;
    const double t = tau * 10;
    // The Earth's heliocentric place on the dynamical ecliptic of date.
    const double l =
        (Sum(kL0, tau) +
         tau * (Sum(kL1, tau) +
                tau * (Sum(kL2, tau) +
                       tau * (Sum(kL3, tau) + tau * (Sum(kL4, tau) + tau * Sum(kL5, tau)))))) /
        1e8;
    // Both the latitude and the radius use the same Horner nesting as the longitude, where each
    // inner sum is multiplied by tau once more.
    const double b = (Sum(kB0, tau) + tau * Sum(kB1, tau)) / 1e8;
    const double r = (Sum(kR0, tau) +
                      tau * (Sum(kR1, tau) +
                             tau * (Sum(kR2, tau) + tau * (Sum(kR3, tau) + tau * Sum(kR4, tau))))) /
                     1e8;
    // The geocentric Sun, brought to the FK5 system, with the aberration.
    double lon = l / kDegree + 180;
    // The geocentric Sun lies opposite the heliocentric Earth, so 180 degrees is added to the
    // longitude and the latitude changes sign.
    double lat = -b / kDegree;
    // This must use the longitude before it is corrected on the next line, and t in centuries
    // rather than tau.
    const double lp = (lon - 1.397 * t - 0.00031 * t * t) * kDegree;
    // Both corrections are in arc seconds, and the aberration term shrinks with distance. At r = 1
    // the total is about -20.58 arc seconds, or -0.0057 degrees.
    lon += (-0.09033 - 20.4898 / r) / 3600;
    lat += 0.03916 * (std::cos(lp) - std::sin(lp)) / 3600;

    SunPosition p;
    // Only the longitude is wrapped into [0, 360), and this wrapped value is the one sent to the
    // equatorial conversion.
    p.longitude = Normalized(lon);
    p.latitude = lat;
    p.distanceAu = r;
    const sky::Equatorial e = sky::EquatorialOfEcliptic(p.longitude, lat, t);
    p.rightAscension = e.rightAscension;
    p.declination = e.declination;
    return p;
}

double SunAltitudeAt(const Place& place, DateSerial ut) {
    const JulianDay jd = SerialToJulianDay(ut);
    // DeltaTSeconds / 86400 turns seconds into days to reach Terrestrial Time for the position.
    // The plain UT jd still drives the sidereal angle below.
    const SunPosition s = SunPositionAt(jd + DeltaTSeconds(jd) / 86400);
    const double a = s.rightAscension * kDegree;
    const double d = s.declination * kDegree;
    // One AU is about 23455 Earth radii, so the observer offset of order 1 is a small parallax.
    const double dist = s.distanceAu * kAstronomicalUnitKm / kEarthRadiusKm;
    const double lat = place.latitude * kDegree;
    // The factor 0.99664719 also appears in z and must match there. The horizon normal on the next
    // lines uses the unscaled latitude.
    const double u = std::atan(0.99664719 * std::tan(lat));
    // Adding place.longitude means east longitudes count as positive.
    const double theta = (MeanSiderealDegrees(jd) + place.longitude) * kDegree;
    // x, y and z form the vector from the observer, taken at zero height, to the Sun, in Earth
    // radii on the equatorial axes.
    const double x = dist * std::cos(d) * std::cos(a) - std::cos(u) * std::cos(theta);
    const double y = dist * std::cos(d) * std::sin(a) - std::cos(u) * std::sin(theta);
    const double z = dist * std::sin(d) - 0.99664719 * std::sin(u);
    // This is the vector's component along the local vertical. Dividing it by the vector's length
    // gives the sine of the altitude, so the result lies between -90 and 90 degrees.
    const double up =
        std::cos(lat) * (std::cos(theta) * x + std::sin(theta) * y) + std::sin(lat) * z;
    return std::asin(up / std::sqrt(x * x + y * y + z * z)) / kDegree;
}

}  // namespace noctiva::core
