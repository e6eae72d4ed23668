#include "core/MoonSky.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <numbers>

#include "core/DateText.h"
#include "core/SkyMath.h"

namespace noctiva::core {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
constexpr double kJ2000 = 2451545.0;
constexpr double kEarthRadiusKm = 6378.14;
// The Moon's radius in Earth radii.
constexpr double kMoonRadius = 0.272481;
// The almanac's horizon for the upper limb: 34' of refraction below the
// sea-level horizon.
constexpr double kHorizon = -34.0 / 60 * kDegree;

double Radians(double degrees) {
    return degrees * kDegree;
}

double Normalized(double degrees) {
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// The periodic terms in longitude and distance: multiples of D, M, M', F,
// then the longitude in millionths of a degree and the distance in metres.
struct DistanceTerm {
    int8_t d, m, mp, f;
    int32_t l, r;
};
constexpr DistanceTerm kLongitudeDistance[] = {
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
};

// The periodic terms in latitude, in millionths of a degree.
struct LatitudeTerm {
    int8_t d, m, mp, f;
    int32_t b;
};
constexpr LatitudeTerm kLatitude[] = {
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},  {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},  {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},    {0, 0, 1, -3, 777},    {4, 0, -2, 1, 671},
    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},   {2, 0, -2, 1, -451},
    {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},   {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},    {2, -2, 0, -1, 302},
    {0, 0, 1, 3, -283},    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},    {1, 1, 0, 1, 223},
    {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},  {1, 0, 1, 1, -185},    {2, -1, -2, -1, 181},
    {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166},  {1, 0, 1, -1, -164},
    {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},   {2, -2, 0, 1, 107},
};

// cos x + i sin x, and the product of two such.
struct Turn {
    double c, s;
};

Turn Times(const Turn& a, const Turn& b) {
    return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s};
}

// The turns k x for k from -K to K, at index k + K: one sine and cosine,
// the multiples by products (the terms' arguments are small multiples of
// four angles).
template <int K>
std::array<Turn, 2 * K + 1> Multiples(double x) {
    std::array<Turn, 2 * K + 1> p{};
    p[K] = {1, 0};
    const Turn one{std::cos(x), std::sin(x)};
    for (int k = 1; k <= K; ++k) {
        p[K + k] = Times(p[K + k - 1], one);
        p[K - k] = {p[K + k].c, -p[K + k].s};
    }
    return p;
}

// The factor of the Earth's orbital eccentricity for a term with M.
double EccentricityFactor(int m, double e) {
    return m == 0 ? 1.0 : (m == 1 || m == -1 ? e : e * e);
}

// A vector in the equatorial frame of date.
struct Vec3 {
    double x, y, z;
};

double Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The geocentric Moon in Earth radii, equatorial frame of date.
Vec3 MoonVector(JulianDay jdTT) {
    const MoonPosition p = MoonPositionAt(jdTT);
    const double a = Radians(p.rightAscension);
    const double d = Radians(p.declination);
    const double r = p.distanceKm / kEarthRadiusKm;
    return {r * std::cos(d) * std::cos(a), r * std::cos(d) * std::sin(a), r * std::sin(d)};
}

// The Moon's geocentric vector over a stretch of time: the series at nodes
// every six hours, cubic interpolation between them (the error of the
// interpolation is below a thousandth of an arc second).
class MoonTrack {
  public:
    static constexpr double kNodeDays = 0.25;

    MoonTrack(JulianDay firstUT, JulianDay lastUT) {
        start_ = std::floor((firstUT - kNodeDays) / kNodeDays) * kNodeDays - kNodeDays;
        const auto count = static_cast<size_t>(std::ceil((lastUT - start_) / kNodeDays)) + 3;
        nodes_.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const JulianDay ut = start_ + static_cast<double>(i) * kNodeDays;
            nodes_.push_back(MoonVector(ut + DeltaTSeconds(ut) / 86400.0));
        }
    }

    // Universal Time in, the Moon at that clock time out.
    Vec3 At(JulianDay ut) const {
        const double u = (ut - start_) / kNodeDays;
        auto k = static_cast<size_t>(std::floor(u));
        k = std::clamp<size_t>(k, 1, nodes_.size() - 3);
        const double s = u - static_cast<double>(k);
        // Lagrange weights of nodes k-1, k, k+1, k+2 at s.
        const double w0 = -s * (s - 1) * (s - 2) / 6;
        const double w1 = (s + 1) * (s - 1) * (s - 2) / 2;
        const double w2 = -(s + 1) * s * (s - 2) / 2;
        const double w3 = (s + 1) * s * (s - 1) / 6;
        const Vec3& a = nodes_[k - 1];
        const Vec3& b = nodes_[k];
        const Vec3& c = nodes_[k + 1];
        const Vec3& d = nodes_[k + 2];
        return {w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x,
                w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y,
                w0 * a.z + w1 * b.z + w2 * c.z + w3 * d.z};
    }

  private:
    JulianDay start_ = 0;
    std::vector<Vec3> nodes_;
};

// What the events are found from at one instant.
struct Sight {
    double limb;      // the upper limb's altitude above the almanac horizon, radians
    double eastward;  // the Moon's distance east of the meridian plane (sign only)
    double south;     // positive on the upper branch of the meridian
    double altitude;  // the centre's altitude, degrees
};

class Observer {
  public:
    explicit Observer(const Place& place) : lat_(Radians(place.latitude)), lon_(place.longitude) {
        // The geocentric place of a point at sea level on the reference ellipsoid.
        const double u = std::atan(0.99664719 * std::tan(lat_));
        rhoSin_ = 0.99664719 * std::sin(u);
        rhoCos_ = std::cos(u);
    }

    Sight Look(const MoonTrack& track, JulianDay ut) const {
        const Vec3 moon = track.At(ut);
        const double theta = Radians(MeanSiderealDegrees(ut) + lon_);
        const double ct = std::cos(theta);
        const double st = std::sin(theta);
        const Vec3 topo{moon.x - rhoCos_ * ct, moon.y - rhoCos_ * st, moon.z - rhoSin_};
        const double dist = std::sqrt(Dot(topo, topo));
        const double cl = std::cos(lat_);
        const double sl = std::sin(lat_);
        const Vec3 up{cl * ct, cl * st, sl};
        const double alt = std::asin(std::clamp(Dot(topo, up) / dist, -1.0, 1.0));
        const double semi = std::asin(kMoonRadius / dist);
        const Vec3 east{-st, ct, 0};
        const double toMeridian = topo.x * ct + topo.y * st;
        return {alt + semi - kHorizon, Dot(topo, east), toMeridian, alt / kDegree};
    }

  private:
    double lat_;
    double lon_;
    double rhoSin_ = 0;
    double rhoCos_ = 0;
};

constexpr double kStepDays = 20.0 / 1440;
constexpr double kSecond = 1.0 / 86400;

// The root of a function that changes sign between a and b, to a tenth of a
// second.
template <class F>
double Root(F f, double a, double fa, double b, double fb) {
    return sky::FalsePositionRoot(f, a, fa, b, fb, 0.1 * kSecond, 60);
}

struct Found {
    SkyEventKind kind;
    JulianDay ut;
    double altitude;
};

// Every event between two Universal Time Julian Days, [from, to).
// upAtFrom, when given, tells whether the upper limb is above the
// almanac's horizon at `from`.
std::vector<Found> FindEvents(const Place& place, JulianDay from, JulianDay to, bool risesOnly,
                              bool* upAtFrom = nullptr) {
    std::vector<Found> found;
    if (!(from < to)) {
        return found;
    }
    // The steps (and the series' nodes) lie on one grid for every stretch,
    // so that an event comes out the same to the last digit whichever
    // stretch it is found in: a lunar day that begins at a moonrise begins
    // at the very instant of that rise.
    const auto first = static_cast<int64_t>(std::floor(from / kStepDays));
    const auto last = static_cast<int64_t>(std::ceil(to / kStepDays));
    const MoonTrack track(static_cast<double>(first) * kStepDays,
                          static_cast<double>(last) * kStepDays);
    const Observer obs(place);
    auto limb = [&](double t) { return obs.Look(track, t).limb; };
    auto east = [&](double t) { return obs.Look(track, t).eastward; };
    if (upAtFrom != nullptr) {
        *upAtFrom = obs.Look(track, from).limb >= 0;
    }
    JulianDay a = static_cast<double>(first) * kStepDays;
    Sight sa = obs.Look(track, a);
    for (int64_t i = first + 1; i <= last; ++i) {
        const JulianDay b = static_cast<double>(i) * kStepDays;
        const Sight sb = obs.Look(track, b);
        if ((sa.limb < 0) != (sb.limb < 0)) {
            const bool rising = sa.limb < 0;
            if (rising || !risesOnly) {
                const double t = Root(limb, a, sa.limb, b, sb.limb);
                found.push_back({rising ? SkyEventKind::Rise : SkyEventKind::Set, t, 0});
            }
        }
        // The upper transit: from east of the meridian to west of it on the
        // meridian's upper branch.
        if (!risesOnly && sa.eastward > 0 && sb.eastward <= 0 && sa.south + sb.south > 0) {
            const double t = Root(east, a, sa.eastward, b, sb.eastward);
            found.push_back({SkyEventKind::Transit, t, obs.Look(track, t).altitude});
        }
        a = b;
        sa = sb;
    }
    // A root rounded onto the far edge belongs to the next stretch.
    std::erase_if(found, [&](const Found& e) { return e.ut < from || e.ut >= to; });
    std::sort(found.begin(), found.end(),
              [](const Found& x, const Found& y) { return x.ut < y.ut; });
    return found;
}

}  // namespace

MoonPosition MoonPositionAt(JulianDay jdTT) {
    const double t = (jdTT - kJ2000) / 36525.0;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double lp =
        218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538841.0 - t4 / 65194000.0;
    const double d =
        297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868.0 - t4 / 113065000.0;
    const double m = 357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000.0;
    const double mp =
        134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699.0 - t4 / 14712000.0;
    const double f =
        93.2720950 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3526000.0 + t4 / 863310000.0;
    const double a1 = 119.75 + 131.849 * t;
    const double a2 = 53.09 + 479264.290 * t;
    const double a3 = 313.45 + 481266.484 * t;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;

    const double dr = Radians(Normalized(d));
    const double mr = Radians(Normalized(m));
    const double mpr = Radians(Normalized(mp));
    const double fr = Radians(Normalized(f));

    const auto dk = Multiples<4>(dr);
    const auto mk = Multiples<2>(mr);
    const auto mpk = Multiples<4>(mpr);
    const auto fk = Multiples<3>(fr);
    auto turn = [&](int d1, int m1, int mp1, int f1) {
        return Times(Times(dk[static_cast<size_t>(d1 + 4)], mk[static_cast<size_t>(m1 + 2)]),
                     Times(mpk[static_cast<size_t>(mp1 + 4)], fk[static_cast<size_t>(f1 + 3)]));
    };
    double sl = 0;
    double sr = 0;
    for (const DistanceTerm& k : kLongitudeDistance) {
        const Turn t = turn(k.d, k.m, k.mp, k.f);
        const double ef = EccentricityFactor(k.m, e);
        sl += k.l * ef * t.s;
        sr += k.r * ef * t.c;
    }
    double sb = 0;
    for (const LatitudeTerm& k : kLatitude) {
        sb += k.b * EccentricityFactor(k.m, e) * turn(k.d, k.m, k.mp, k.f).s;
    }
    const double lpr = Radians(Normalized(lp));
    sl += 3958 * std::sin(Radians(a1)) + 1962 * std::sin(lpr - fr) + 318 * std::sin(Radians(a2));
    sb += -2235 * std::sin(lpr) + 382 * std::sin(Radians(a3)) + 175 * std::sin(Radians(a1) - fr) +
          175 * std::sin(Radians(a1) + fr) + 127 * std::sin(lpr - mpr) - 115 * std::sin(lpr + mpr);

    MoonPosition p;
    p.longitude = Normalized(lp + sl / 1e6);
    p.latitude = sb / 1e6;
    p.distanceKm = 385000.56 + sr / 1000;
    const sky::Equatorial eq = sky::EquatorialOfEcliptic(p.longitude, p.latitude, t);
    p.rightAscension = eq.rightAscension;
    p.declination = eq.declination;
    return p;
}

MoonDistance MoonDistanceAt(JulianDay jdTT) {
    const double t = (jdTT - kJ2000) / 36525.0;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double d =
        297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868.0 - t4 / 113065000.0;
    const double m = 357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000.0;
    const double mp =
        134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699.0 - t4 / 14712000.0;
    const double f =
        93.2720950 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3526000.0 + t4 / 863310000.0;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    // The arguments' rates in radians a day (the mean motions).
    constexpr double kDay = kDegree / 36525.0;
    const double rd = 445267.1114034 * kDay;
    const double rm = 35999.0502909 * kDay;
    const double rmp = 477198.8675055 * kDay;
    const double rf = 483202.0175233 * kDay;
    const auto dk = Multiples<4>(Radians(Normalized(d)));
    const auto mk = Multiples<2>(Radians(Normalized(m)));
    const auto mpk = Multiples<4>(Radians(Normalized(mp)));
    const auto fk = Multiples<3>(Radians(Normalized(f)));
    MoonDistance r;
    r.km = 385000.56;
    for (const DistanceTerm& k : kLongitudeDistance) {
        if (k.r == 0) {
            continue;
        }
        const Turn a =
            Times(Times(dk[static_cast<size_t>(k.d + 4)], mk[static_cast<size_t>(k.m + 2)]),
                  Times(mpk[static_cast<size_t>(k.mp + 4)], fk[static_cast<size_t>(k.f + 3)]));
        const double amp = k.r * EccentricityFactor(k.m, e) / 1000;
        const double rate = k.d * rd + k.m * rm + k.mp * rmp + k.f * rf;
        r.km += amp * a.c;
        r.kmPerDay -= amp * rate * a.s;
        r.kmPerDayPerDay -= amp * rate * rate * a.c;
    }
    return r;
}

double DeltaTSeconds(JulianDay jdUT) {
    // The decimal year, and the polynomials of F. Espenak and J. Meeus.
    const double y = 2000.0 + (jdUT - kJ2000) / 365.25;
    if (y < 1900) {
        const double t = y - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t -
               0.0004473624 * std::pow(t, 4) + std::pow(t, 5) / 233174;
    }
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
               0.000197 * std::pow(t, 4);
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
               0.000651814 * std::pow(t, 4) + 0.00002373599 * std::pow(t, 5);
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (y - 1820) / 100;
    if (y < 2150) {
        return -20 + 32 * u * u - 0.5628 * (2150 - y);
    }
    return -20 + 32 * u * u;
}

double MeanSiderealDegrees(JulianDay jdUT) {
    const double t = (jdUT - kJ2000) / 36525.0;
    return Normalized(280.46061837 + 360.98564736629 * (jdUT - kJ2000) + 0.000387933 * t * t -
                      t * t * t / 38710000.0);
}

MoonAltitude MoonAltitudeAt(const Place& place, DateSerial ut) {
    const JulianDay jd = SerialToJulianDay(ut);
    const MoonTrack track(jd, jd);
    const Sight s = Observer(place).Look(track, jd);
    return {s.altitude, (s.limb + kHorizon) / kDegree - s.altitude};
}

namespace {

std::vector<SkyEvent> EventsAndStart(const Place& place, DateSerial fromUt, DateSerial toUt,
                                     bool* upAtFrom) {
    std::vector<SkyEvent> events;
    for (const Found& f :
         FindEvents(place, SerialToJulianDay(fromUt), SerialToJulianDay(toUt), false, upAtFrom)) {
        events.push_back({f.kind, JulianDayToSerial(f.ut), f.altitude});
    }
    return events;
}

}  // namespace

std::vector<SkyEvent> MoonEventsAt(const Place& place, DateSerial fromUt, DateSerial toUt) {
    return EventsAndStart(place, fromUt, toUt, nullptr);
}

std::vector<DateSerial> MoonrisesAt(const Place& place, DateSerial fromUt, DateSerial toUt) {
    std::vector<DateSerial> rises;
    for (const Found& f :
         FindEvents(place, SerialToJulianDay(fromUt), SerialToJulianDay(toUt), true)) {
        rises.push_back(JulianDayToSerial(f.ut));
    }
    return rises;
}

MoonDay MoonDayAt(const Place& place, int year, int month, int day, const TimeConverter& conv) {
    MoonDay md;
    md.fromUt = conv.LocalToUT(SerialFromCivil(year, month, day));
    md.toUt = conv.LocalToUT(SerialFromCivil(year, month, day + 1));
    md.events = EventsAndStart(place, md.fromUt, md.toUt, &md.upAtStart);
    for (const SkyEvent& e : md.events) {
        auto& slot = e.kind == SkyEventKind::Rise      ? md.rise
                     : e.kind == SkyEventKind::Transit ? md.transit
                                                       : md.set;
        if (!slot) {
            slot = e;
        }
    }
    return md;
}

std::string SkyTimeText(DateSerial local) {
    return FormatDateMinute(local + 30.0 / 86400).substr(11);
}

namespace {

std::string AltitudeText(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f°", degrees);
    return text;
}

}  // namespace

std::vector<SkyEvent> MoonDay::EventsOf(SkyEventKind kind) const {
    std::vector<SkyEvent> of;
    std::copy_if(events.begin(), events.end(), std::back_inserter(of),
                 [kind](const SkyEvent& e) { return e.kind == kind; });
    return of;
}

namespace {

// The local times of every event of a kind, joined by ", "; `none` when the
// day has none.
std::string TimesText(const MoonDay& day, SkyEventKind kind, const TimeConverter& conv,
                      const char* none) {
    std::string text;
    for (const SkyEvent& e : day.EventsOf(kind)) {
        if (!text.empty()) {
            text += ", ";
        }
        text += SkyTimeText(conv.UTToLocal(e.ut));
        if (kind == SkyEventKind::Transit) {
            text += " (" + AltitudeText(e.altitude) + ")";
        }
    }
    return text.empty() ? none : text;
}

}  // namespace

MoonDayTexts MoonDayTextsOf(const MoonDay& day, const TimeConverter& conv) {
    MoonDayTexts t;
    if (day.alwaysUp() || day.alwaysDown()) {
        t.allDay = day.alwaysUp() ? kAlwaysUpText : kAlwaysDownText;
    }
    t.rise =
        !t.allDay.empty() ? t.allDay : TimesText(day, SkyEventKind::Rise, conv, kNoMoonriseText);
    t.set = !t.allDay.empty() ? t.allDay : TimesText(day, SkyEventKind::Set, conv, kNoMoonsetText);
    t.transit = TimesText(day, SkyEventKind::Transit, conv, "—");
    return t;
}

std::string MoonDayLines(const MoonDay& day, const TimeConverter& conv,
                         std::string_view separator) {
    const MoonDayTexts t = MoonDayTextsOf(day, conv);
    std::string lines = !t.allDay.empty() ? t.allDay : day.rise ? "Восход Луны: " + t.rise : t.rise;
    if (day.transit) {
        lines.append(separator).append("Кульминация: ").append(t.transit);
    }
    if (t.allDay.empty()) {
        lines.append(separator).append(day.set ? "Заход Луны: " + t.set : t.set);
    }
    return lines;
}

}  // namespace noctiva::core
