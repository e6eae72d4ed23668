#include "core/Eclipses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/MoonSky.h"
#include "core/Phases.h"
#include "core/SkyMath.h"
#include "core/Sun.h"

namespace noctiva::core {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
constexpr double kArcSecond = kDegree / 3600;
constexpr double kEarthRadiusKm = 6378.14;
// The polar radius in equatorial radii.
constexpr double kPolar = 0.99664719;
// The Sun's semidiameter at one astronomical unit, and its radius in Earth radii.
constexpr double kSunSemidiameter1Au = 959.63 * kArcSecond;
const double kSunRadius = std::tan(kSunSemidiameter1Au) * kAstronomicalUnitKm / kEarthRadiusKm;
// The Moon's radius in Earth radii: the mean one, the one of the umbra and
// antumbra (the valleys of the limb), and the one of lunar eclipses.
constexpr double kMoonRadius = 0.2725076;
constexpr double kMoonRadiusUmbra = 0.2722810;
constexpr double kMoonByParallax = 0.272488;
constexpr double kHour = 1.0 / 24;
constexpr double kMinute = kHour / 60;
constexpr double kSecond = kMinute / 60;
// The almanac's horizon for the upper limb: 34' of refraction.
constexpr double kHorizon = -34.0 / 60;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(double k, const Vec& a) {
    return {k * a.x, k * a.y, k * a.z};
}
double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Norm(const Vec& a) {
    return std::sqrt(Dot(a, a));
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The angle between two directions, good for small angles too.
double Angle(const Vec& a, const Vec& b) {
    return std::atan2(Norm(Cross(a, b)), Dot(a, b));
}
// The Earth's ellipsoid made a unit sphere, and back.
Vec Rounded(const Vec& a) {
    return {a.x, a.y, a.z / kPolar};
}
Vec Flattened(const Vec& a) {
    return {a.x, a.y, a.z * kPolar};
}

Vec Equatorial(double raDeg, double decDeg, double distance) {
    const double a = raDeg * kDegree;
    const double d = decDeg * kDegree;
    return {distance * std::cos(d) * std::cos(a), distance * std::cos(d) * std::sin(a),
            distance * std::sin(d)};
}

JulianDay Terrestrial(JulianDay ut) {
    return ut + DeltaTSeconds(ut) / 86400;
}

// The geocentric Moon and Sun in Earth radii, equatorial frame of date.
Vec MoonAt(JulianDay ut) {
    const MoonPosition p = MoonPositionAt(Terrestrial(ut));
    return Equatorial(p.rightAscension, p.declination, p.distanceKm / kEarthRadiusKm);
}
Vec SunAt(JulianDay ut) {
    const SunPosition p = SunPositionAt(Terrestrial(ut));
    return Equatorial(p.rightAscension, p.declination,
                      p.distanceAu * kAstronomicalUnitKm / kEarthRadiusKm);
}

// The Sun and the Moon over hours around an instant: the Moon's series at
// nodes six hours apart (as moonrise follows it) with cubic interpolation between them, the Sun's
// at three nodes with a parabola (both far below an arc second).
class SunAndMoon {
  public:
    static constexpr double kNode = 6 * kHour;

    SunAndMoon(JulianDay centre, double halfDays)
        : start_(centre - halfDays - kNode), span_(halfDays) {
        const auto count = static_cast<size_t>(std::ceil(2 * (halfDays + kNode) / kNode)) + 2;
        moon_.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            moon_.push_back(MoonAt(start_ + static_cast<double>(i) * kNode));
        }
        centre_ = centre;
        sun_ = {SunAt(centre - halfDays), SunAt(centre), SunAt(centre + halfDays)};
    }

    Vec Moon(JulianDay ut) const {
        const double u = (ut - start_) / kNode;
        auto k = static_cast<size_t>(std::max(0.0, std::floor(u)));
        k = std::clamp<size_t>(k, 1, moon_.size() - 3);
        const double s = u - static_cast<double>(k);
        const double w0 = -s * (s - 1) * (s - 2) / 6;
        const double w1 = (s + 1) * (s - 1) * (s - 2) / 2;
        const double w2 = -(s + 1) * s * (s - 2) / 2;
        const double w3 = (s + 1) * s * (s - 1) / 6;
        return w0 * moon_[k - 1] + w1 * moon_[k] + w2 * moon_[k + 1] + w3 * moon_[k + 2];
    }

    Vec Sun(JulianDay ut) const {
        const double s = (ut - centre_) / span_;
        return (s * (s - 1) / 2) * sun_[0] + ((1 - s) * (1 + s)) * sun_[1] +
               (s * (s + 1) / 2) * sun_[2];
    }

  private:
    JulianDay start_;
    double span_;
    JulianDay centre_ = 0;
    std::vector<Vec> moon_;
    std::array<Vec, 3> sun_{};
};

// The minimum of a function with one minimum in [a, b], to a tenth of a
// second, by golden sections.
template <class F>
double Minimum(F f, double a, double b) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = b - g * (b - a);
    double d = a + g * (b - a);
    double fc = f(c);
    double fd = f(d);
    while (b - a > 0.1 * kSecond) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    return (a + b) / 2;
}

// The root of a function that changes sign between a and b, to a tenth of a
// second.
template <class F>
double Root(F f, double a, double b) {
    return sky::FalsePositionRoot(f, a, f(a), b, f(b), 0.1 * kSecond, 80);
}

// The crossing of zero by f going outward from `inside` (f < 0) towards
// `outside` (f > 0); nothing when f is not positive there.
template <class F>
std::optional<double> Crossing(F f, double inside, double outside) {
    if (!(f(outside) > 0)) {
        return std::nullopt;
    }
    return inside < outside ? Root(f, inside, outside) : Root(f, outside, inside);
}

// The lunations whose new moon (quarter 0) or full moon (quarter 2) may
// bring an eclipse and lies near [from, to): the Moon's mean argument of
// latitude within 22 degrees of a node (an eclipse needs less than 21.1).
std::vector<JulianDay> Syzygies(JulianDay from, JulianDay to, Quarter quarter) {
    constexpr double kLunation0 = 2423407.0;
    constexpr double kMonth = 29.530588853;
    std::vector<JulianDay> found;
    const auto first = static_cast<Lunation>(std::floor((from - kLunation0) / kMonth)) - 2;
    const auto last = static_cast<Lunation>(std::ceil((to - kLunation0) / kMonth)) + 1;
    for (Lunation l = first; l <= last; ++l) {
        const double k = static_cast<double>(l - 953) + quarter / 4.0;
        const double f = (160.7108 + 390.67050274 * k) * kDegree;
        if (std::fabs(std::sin(f)) > std::sin(22 * kDegree)) {
            continue;
        }
        const JulianDay tt = PhaseInstant(l, quarter);
        found.push_back(tt - DeltaTSeconds(tt) / 86400);
    }
    return found;
}

// --- Lunar eclipses ---------------------------------------------------------

struct Shadow {
    double distance;  // the Moon's centre from the shadow's axis, radians
    double penumbra;  // the shadow's radii at the Moon, radians
    double umbra;
    double moon;  // the Moon's semidiameter, radians
};

Shadow ShadowAt(const SunAndMoon& sky, JulianDay ut) {
    const Vec m = sky.Moon(ut);
    const Vec s = sky.Sun(ut);
    const double dm = Norm(m);
    const double ds = Norm(s);
    const double pm = std::asin(1 / dm);
    const double ps = std::asin(1 / ds);
    const double ss = kSunSemidiameter1Au * kAstronomicalUnitKm / kEarthRadiusKm / ds;
    return {Angle(m, -1.0 * s), 1.02 * (0.998340 * pm + ss + ps), 1.02 * (0.998340 * pm - ss + ps),
            kMoonByParallax * pm};
}

std::optional<LunarEclipse> LunarEclipseNear(JulianDay fullMoon) {
    const SunAndMoon sky(fullMoon, 7 * kHour);
    auto distance = [&](double t) { return ShadowAt(sky, t).distance; };
    const double peak = Minimum(distance, fullMoon - 5 * kHour, fullMoon + 5 * kHour);
    const Shadow at = ShadowAt(sky, peak);
    LunarEclipse e;
    e.penumbralMagnitude = (at.penumbra + at.moon - at.distance) / (2 * at.moon);
    e.umbralMagnitude = (at.umbra + at.moon - at.distance) / (2 * at.moon);
    if (!(e.penumbralMagnitude > 0)) {
        return std::nullopt;
    }
    e.kind = e.umbralMagnitude >= 1  ? EclipseKind::Total
             : e.umbralMagnitude > 0 ? EclipseKind::Partial
                                     : EclipseKind::Penumbral;
    e.peak = JulianDayToSerial(peak);
    e.gamma = std::sin(at.distance) * Norm(sky.Moon(peak));
    const double before = fullMoon - 6.5 * kHour;
    const double after = fullMoon + 6.5 * kHour;
    auto contacts = [&](auto edge, std::optional<DateSerial>& begin,
                        std::optional<DateSerial>& end) {
        if (const auto b = Crossing(edge, peak, before)) {
            begin = JulianDayToSerial(*b);
        }
        if (const auto a = Crossing(edge, peak, after)) {
            end = JulianDayToSerial(*a);
        }
    };
    std::optional<DateSerial> pBegin;
    std::optional<DateSerial> pEnd;
    contacts(
        [&](double t) {
            const Shadow s = ShadowAt(sky, t);
            return s.distance - s.penumbra - s.moon;
        },
        pBegin, pEnd);
    e.penumbralBegin = pBegin.value_or(JulianDayToSerial(before));
    e.penumbralEnd = pEnd.value_or(JulianDayToSerial(after));
    if (e.kind != EclipseKind::Penumbral) {
        contacts(
            [&](double t) {
                const Shadow s = ShadowAt(sky, t);
                return s.distance - s.umbra - s.moon;
            },
            e.partialBegin, e.partialEnd);
    }
    if (e.kind == EclipseKind::Total) {
        contacts(
            [&](double t) {
                const Shadow s = ShadowAt(sky, t);
                return s.distance - s.umbra + s.moon;
            },
            e.totalBegin, e.totalEnd);
    }
    return e;
}

// --- Solar eclipses ---------------------------------------------------------

// The Moon's shadow at one instant, in Earth radii.
struct Cones {
    Vec moon;      // the Moon's centre
    Vec sun;       // the Sun's centre
    Vec axis;      // unit vector from the Sun through the Moon
    double tanF1;  // the penumbral cone's half-angle
    double tanF2;  // the umbral cone's half-angle
    double zMoon;  // the Moon's height above the plane through the Earth's
                   // centre square to the axis
    // The umbra's radius at a height above that plane: positive where the
    // eclipse is total, negative where it is annular.
    double Umbra(double height) const {
        return kMoonRadiusUmbra * std::sqrt(1 + tanF2 * tanF2) - (zMoon - height) * tanF2;
    }
    double Penumbra(double height) const {
        return kMoonRadius * std::sqrt(1 + tanF1 * tanF1) + (zMoon - height) * tanF1;
    }
};

Cones ConesAt(const SunAndMoon& sky, JulianDay ut) {
    Cones c;
    c.moon = sky.Moon(ut);
    c.sun = sky.Sun(ut);
    const Vec sm = c.moon - c.sun;
    const double g = Norm(sm);
    c.axis = (1 / g) * sm;
    const double s1 = (kSunRadius + kMoonRadius) / g;
    const double s2 = (kSunRadius - kMoonRadiusUmbra) / g;
    c.tanF1 = s1 / std::sqrt(1 - s1 * s1);
    c.tanF2 = s2 / std::sqrt(1 - s2 * s2);
    c.zMoon = -Dot(c.moon, c.axis);
    return c;
}

// The axis' least distance from the Earth's centre, in the Earth made round.
struct AxisFoot {
    double gamma;  // the distance
    Vec foot;      // the nearest point of the axis, in the round Earth
    Vec axis;      // the axis' direction there
};

AxisFoot FootOf(const Cones& c) {
    const Vec m = Rounded(c.moon);
    const Vec d0 = Rounded(c.axis);
    const Vec d = (1 / Norm(d0)) * d0;
    const Vec foot = m - Dot(m, d) * d;
    return {Norm(foot), foot, d};
}

// Where the axis meets the Earth's surface on the Moon's side, when it does.
std::optional<Vec> AxisPoint(const Cones& c) {
    const AxisFoot f = FootOf(c);
    if (f.gamma >= 1) {
        return std::nullopt;
    }
    return Flattened(f.foot - std::sqrt(1 - f.gamma * f.gamma) * f.axis);
}

// The Sun and the Moon seen from a point (Earth radii, equatorial frame).
struct Discs {
    double separation;  // of the centres, radians
    double sun;         // semidiameters, radians
    double moon;
    double moonUmbra;  // the Moon's of the umbra
};

Discs DiscsFrom(const Vec& moon, const Vec& sun, const Vec& point) {
    const Vec m = moon - point;
    const Vec s = sun - point;
    const double dm = Norm(m);
    return {Angle(m, s), std::asin(kSunRadius / Norm(s)), std::asin(kMoonRadius / dm),
            std::asin(kMoonRadiusUmbra / dm)};
}

std::optional<SolarEclipse> SolarEclipseNear(JulianDay newMoon) {
    const SunAndMoon sky(newMoon, 7 * kHour);
    auto gamma = [&](double t) {
        const Cones c = ConesAt(sky, t);
        const Vec foot = c.moon - Dot(c.moon, c.axis) * c.axis;
        return Norm(foot);
    };
    const double peak = Minimum(gamma, newMoon - 5 * kHour, newMoon + 5 * kHour);
    const Cones c = ConesAt(sky, peak);
    SolarEclipse e;
    e.peak = JulianDayToSerial(peak);
    {
        const Vec foot = c.moon - Dot(c.moon, c.axis) * c.axis;
        e.gamma = foot.z < 0 ? -Norm(foot) : Norm(foot);
    }
    const AxisFoot f = FootOf(c);
    if (const auto point = AxisPoint(c)) {
        e.central = true;
        const Discs d = DiscsFrom(c.moon, c.sun, *point);
        e.magnitude = std::sin(d.moonUmbra) / std::sin(d.sun);
        // Total or annular along the whole path, or both: the path's ends
        // (the axis grazing the Earth) are where an umbra shrinks most.
        bool total = false;
        bool annular = false;
        auto look = [&](const Cones& k) {
            const auto p = AxisPoint(k);
            const double height = p ? -Dot(*p, k.axis) : 0;
            (k.Umbra(height) > 0 ? total : annular) = true;
        };
        auto outside = [&](double t) { return FootOf(ConesAt(sky, t)).gamma - 1; };
        const double from = Crossing(outside, peak, newMoon - 6.5 * kHour).value_or(peak);
        const double to = Crossing(outside, peak, newMoon + 6.5 * kHour).value_or(peak);
        constexpr int kSteps = 60;
        for (int i = 0; i <= kSteps; ++i) {
            look(ConesAt(sky, from + (to - from) * i / kSteps));
        }
        e.kind = total && annular ? EclipseKind::Hybrid
                 : total          ? EclipseKind::Total
                                  : EclipseKind::Annular;
        return e;
    }
    // Not central: the Earth's point nearest the axis, on its rim as the Sun
    // sees it.
    const Vec rim = Flattened((1 / f.gamma) * f.foot);
    const Discs d = DiscsFrom(c.moon, c.sun, rim);
    e.magnitude = (d.moon + d.sun - d.separation) / (2 * d.sun);
    if (!(e.magnitude > 0)) {
        return std::nullopt;
    }
    // The umbra or the antumbra may touch the Earth beside the axis.
    const double umbra = c.Umbra(0);
    e.kind = f.gamma - 1 < std::fabs(umbra)
                 ? (umbra > 0 ? EclipseKind::Total : EclipseKind::Annular)
                 : EclipseKind::Partial;
    return e;
}

// --- At a place -------------------------------------------------------------

class Site {
  public:
    explicit Site(const Place& place) : lat_(place.latitude * kDegree), lon_(place.longitude) {
        const double u = std::atan(kPolar * std::tan(lat_));
        rhoSin_ = kPolar * std::sin(u);
        rhoCos_ = std::cos(u);
    }

    // The place, and its zenith, at a Universal Time.
    Vec At(JulianDay ut, Vec* up = nullptr) const {
        const double theta = (MeanSiderealDegrees(ut) + lon_) * kDegree;
        if (up != nullptr) {
            *up = {std::cos(lat_) * std::cos(theta), std::cos(lat_) * std::sin(theta),
                   std::sin(lat_)};
        }
        return {rhoCos_ * std::cos(theta), rhoCos_ * std::sin(theta), rhoSin_};
    }

  private:
    double lat_;
    double lon_;
    double rhoSin_ = 0;
    double rhoCos_ = 0;
};

struct LocalSight {
    Discs discs;
    double sunAltitude;  // degrees
};

LocalSight SightAt(const SunAndMoon& sky, const Site& site, JulianDay ut) {
    Vec up;
    const Vec p = site.At(ut, &up);
    const Vec moon = sky.Moon(ut);
    const Vec sun = sky.Sun(ut);
    const Vec s = sun - p;
    return {DiscsFrom(moon, sun, p),
            std::asin(std::clamp(Dot(s, up) / Norm(s), -1.0, 1.0)) / kDegree};
}

bool SunDown(const LocalSight& s) {
    return s.sunAltitude + s.discs.sun / kDegree < kHorizon;
}

EclipseMoment MomentAt(const SunAndMoon& sky, const Site& site, JulianDay ut) {
    const LocalSight s = SightAt(sky, site, ut);
    return {JulianDayToSerial(ut), s.sunAltitude, SunDown(s)};
}

// The stretch of [from, to] with the Sun up, by its crossings of the horizon.
std::optional<TimeSpan> SunUpWithin(const SunAndMoon& sky, const Site& site, double from,
                                    double to) {
    auto below = [&](double t) {
        const LocalSight s = SightAt(sky, site, t);
        return kHorizon - (s.sunAltitude + s.discs.sun / kDegree);
    };
    bool any = false;
    double first = 0;
    double last = 0;
    constexpr double kStep = 10 * kMinute;
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / kStep)));
    double a = from;
    double fa = below(a);
    if (fa < 0) {
        any = true;
        first = a;
        last = a;
    }
    for (int i = 1; i <= steps; ++i) {
        const double b = from + (to - from) * i / steps;
        const double fb = below(b);
        if ((fa < 0) != (fb < 0)) {
            const double t = Root(below, a, b);
            if (!any) {
                any = true;
                first = t;
            }
            last = t;
        }
        if (fb < 0) {
            last = b;
        }
        a = b;
        fa = fb;
    }
    if (!any) {
        return std::nullopt;
    }
    return TimeSpan{JulianDayToSerial(first), JulianDayToSerial(last)};
}

// The part of a disc of radius r covered by one of radius R at distance d.
double Covered(double r, double big, double d) {
    if (d >= r + big) {
        return 0;
    }
    if (d <= std::fabs(big - r)) {
        return big >= r ? 1 : big * big / (r * r);
    }
    const double a = std::acos(std::clamp((d * d + r * r - big * big) / (2 * d * r), -1.0, 1.0));
    const double b = std::acos(std::clamp((d * d + big * big - r * r) / (2 * d * big), -1.0, 1.0));
    const double area = r * r * (a - std::sin(2 * a) / 2) + big * big * (b - std::sin(2 * b) / 2);
    return area / (kPi * r * r);
}

std::vector<JulianDay> InRange(DateSerial fromUt, DateSerial toUt, Quarter quarter) {
    return Syzygies(SerialToJulianDay(fromUt), SerialToJulianDay(toUt), quarter);
}

}  // namespace

std::vector<LunarEclipse> LunarEclipsesBetween(DateSerial fromUt, DateSerial toUt) {
    std::vector<LunarEclipse> found;
    for (const JulianDay full : InRange(fromUt, toUt, 2)) {
        if (auto e = LunarEclipseNear(full); e && e->peak >= fromUt && e->peak < toUt) {
            found.push_back(*e);
        }
    }
    return found;
}

std::vector<SolarEclipse> SolarEclipsesBetween(DateSerial fromUt, DateSerial toUt) {
    std::vector<SolarEclipse> found;
    for (const JulianDay nm : InRange(fromUt, toUt, 0)) {
        if (auto e = SolarEclipseNear(nm); e && e->peak >= fromUt && e->peak < toUt) {
            found.push_back(*e);
        }
    }
    return found;
}

std::optional<TimeSpan> LunarEclipseVisibleAt(const LunarEclipse& eclipse, const Place& place) {
    const MoonAltitude start = MoonAltitudeAt(place, eclipse.penumbralBegin);
    bool up = start.altitude + start.semidiameter >= kHorizon;
    bool seen = up;
    DateSerial first = eclipse.penumbralBegin;
    DateSerial last = eclipse.penumbralBegin;
    for (const SkyEvent& e : MoonEventsAt(place, eclipse.penumbralBegin, eclipse.penumbralEnd)) {
        if (e.kind == SkyEventKind::Rise) {
            if (!seen) {
                first = e.ut;
            }
            up = true;
            seen = true;
        } else if (e.kind == SkyEventKind::Set && up) {
            up = false;
            last = e.ut;
        }
    }
    if (up) {
        last = eclipse.penumbralEnd;
    }
    if (!seen) {
        return std::nullopt;
    }
    return TimeSpan{first, last};
}

std::optional<LocalSolarEclipse> SolarEclipseAt(const SolarEclipse& eclipse, const Place& place) {
    const JulianDay centre = SerialToJulianDay(eclipse.peak);
    const SunAndMoon sky(centre, 5 * kHour);
    const Site site(place);
    // How far the discs are from touching (negative while they overlap).
    auto apart = [&](double t) {
        const Discs d = SightAt(sky, site, t).discs;
        return d.separation - d.sun - d.moon;
    };
    // The least separation, from 15-minute steps and golden sections around
    // the least step (the separation has one minimum in these hours).
    const double from = centre - 4.5 * kHour;
    const double to = centre + 4.5 * kHour;
    constexpr double kStep = 15 * kMinute;
    const int steps = static_cast<int>(std::round((to - from) / kStep));
    int best = 0;
    double bestValue = 1e9;
    for (int i = 0; i <= steps; ++i) {
        const Discs d = SightAt(sky, site, from + i * kStep).discs;
        if (d.separation < bestValue) {
            bestValue = d.separation;
            best = i;
        }
    }
    const double peak =
        Minimum([&](double t) { return SightAt(sky, site, t).discs.separation; },
                from + std::max(0, best - 1) * kStep, from + std::min(steps, best + 1) * kStep);
    if (!(apart(peak) < 0)) {
        return std::nullopt;
    }
    LocalSolarEclipse l;
    const auto begin = Crossing(apart, peak, from);
    const auto end = Crossing(apart, peak, to);
    l.begin = MomentAt(sky, site, begin.value_or(from));
    l.end = MomentAt(sky, site, end.value_or(to));
    l.peak = MomentAt(sky, site, peak);
    const Discs d = SightAt(sky, site, peak).discs;
    l.magnitude = (d.moon + d.sun - d.separation) / (2 * d.sun);
    l.obscuration = Covered(d.sun, d.moon, d.separation);
    auto central = [&](double t) {
        const Discs k = SightAt(sky, site, t).discs;
        return k.separation - std::fabs(k.sun - k.moonUmbra);
    };
    if (central(peak) < 0) {
        l.kind = d.moonUmbra > d.sun ? EclipseKind::Total : EclipseKind::Annular;
        if (const auto b = Crossing(central, peak, begin.value_or(from))) {
            l.centralBegin = MomentAt(sky, site, *b);
        }
        if (const auto e = Crossing(central, peak, end.value_or(to))) {
            l.centralEnd = MomentAt(sky, site, *e);
        }
        if (l.kind == EclipseKind::Total) {
            l.obscuration = 1;
        }
    } else if (l.obscuration >= 1) {
        // Just outside the path the mean limb would hide the Sun, but the
        // valleys of the limb, which bound the umbra, let it through.
        l.obscuration = Covered(d.sun, d.moonUmbra, d.separation);
    }
    l.visible = SunUpWithin(sky, site, SerialToJulianDay(l.begin.ut), SerialToJulianDay(l.end.ut));
    return l;
}

namespace {

std::string Clock(DateSerial ut, const TimeConverter& conv) {
    return SkyTimeText(conv.UTToLocal(ut));
}

std::string Magnitude(double m) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", m);
    return text;
}

std::string SeenText(const std::optional<TimeSpan>& seen, DateSerial from, DateSerial to,
                     const TimeConverter& conv) {
    if (!seen) {
        return "не видно";
    }
    if (seen->from == from && seen->to == to) {
        return "видно целиком";
    }
    if (seen->from == from) {
        return "видно до " + Clock(seen->to, conv);
    }
    if (seen->to == to) {
        return "видно с " + Clock(seen->from, conv);
    }
    return "видно с " + Clock(seen->from, conv) + " до " + Clock(seen->to, conv);
}

}  // namespace

std::vector<std::string> EclipseDayLines(const Place& place, DateSerial fromUt, DateSerial toUt,
                                         const TimeConverter& conv) {
    std::vector<std::pair<DateSerial, std::string>> lines;
    for (const LunarEclipse& e : LunarEclipsesBetween(fromUt, toUt)) {
        const double magnitude =
            e.kind == EclipseKind::Penumbral ? e.penumbralMagnitude : e.umbralMagnitude;
        lines.emplace_back(e.peak, LunarEclipseName(e.kind) + ": " + Clock(e.penumbralBegin, conv) +
                                       "–" + Clock(e.penumbralEnd, conv) + ", наибольшая фаза " +
                                       Clock(e.peak, conv) + " (" + Magnitude(magnitude) + "); " +
                                       SeenText(LunarEclipseVisibleAt(e, place), e.penumbralBegin,
                                                e.penumbralEnd, conv));
    }
    for (const SolarEclipse& e : SolarEclipsesBetween(fromUt, toUt)) {
        std::string line = SolarEclipseName(e.kind) + " (на Земле наибольшая фаза " +
                           Clock(e.peak, conv) + "): здесь ";
        const auto local = SolarEclipseAt(e, place);
        if (!local || !local->seen()) {
            line += "не видно";
        } else {
            line += std::string(local->kind == EclipseKind::Total     ? "полное"
                                : local->kind == EclipseKind::Annular ? "кольцеобразное"
                                                                      : "частное") +
                    ", " + Clock(local->begin.ut, conv) + "–" + Clock(local->end.ut, conv) +
                    ", наибольшая фаза " + Clock(local->peak.ut, conv) + " (" +
                    Magnitude(local->magnitude) + "); " +
                    SeenText(local->visible, local->begin.ut, local->end.ut, conv);
        }
        lines.emplace_back(e.peak, line);
    }
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> texts;
    for (auto& [peak, text] : lines) {
        texts.push_back(std::move(text));
    }
    return texts;
}

std::string LunarEclipseName(EclipseKind kind) {
    switch (kind) {
        case EclipseKind::Penumbral:
            return "Полутеневое лунное затмение";
        case EclipseKind::Partial:
            return "Частное лунное затмение";
        default:
            return "Полное лунное затмение";
    }
}

std::string SolarEclipseName(EclipseKind kind) {
    switch (kind) {
        case EclipseKind::Annular:
            return "Кольцеобразное солнечное затмение";
        case EclipseKind::Total:
            return "Полное солнечное затмение";
        case EclipseKind::Hybrid:
            return "Гибридное солнечное затмение";
        default:
            return "Частное солнечное затмение";
    }
}

const char* EclipseKindCode(EclipseKind kind) {
    switch (kind) {
        case EclipseKind::Penumbral:
            return "penumbral";
        case EclipseKind::Partial:
            return "partial";
        case EclipseKind::Annular:
            return "annular";
        case EclipseKind::Total:
            return "total";
        case EclipseKind::Hybrid:
            return "hybrid";
    }
    return "partial";
}

}  // namespace noctiva::core
