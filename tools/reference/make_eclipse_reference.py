#!/usr/bin/python3
"""Writes tests/core/ReferenceEclipse.h: the local circumstances of every
solar eclipse from 1900 to 2100 at five places (Moscow, Murmansk,
Novosibirsk, Vladivostok, Sydney), by an independent ephemeris, for the
core's accuracy test.

The ephemeris is PyEphem (Debian: apt-get install python3-ephem); see
make_reference.py for its Moon and Sun. For each new moon near a node the
script follows the apparent topocentric Sun and Moon of a sea-level observer
(no refraction) and finds, by plain root finding on the separation of their
centres, the first and last contacts (separation = the sum of the
semidiameters), the instant of least separation, and the second and third
contacts (separation = the difference of the semidiameters). The
semidiameters are those of the eclipse catalogs: the Sun 959.63" at one
astronomical unit, the Moon 0.2725076 Earth radii (0.2722810 for the second
and third contacts) at its distance from the place (PyEphem's earth_distance
of a body computed for an observer).

Each row is one eclipse at one place, also when the Sun is below the horizon
throughout, with the Sun's altitude (centre, without refraction) at each
contact.

Run from the project folder:  tools/reference/make_eclipse_reference.py
"""

import math
import os

import ephem

EPHEM_EPOCH_JD = 2415020.0
EARTH_RADIUS_KM = 6378.14
AU_KM = 149597870.7
SUN_SEMIDIAMETER_1AU = math.radians(959.63 / 3600)
MOON_K = 0.2725076
MOON_K_UMBRA = 0.2722810
SECOND = 1.0 / 86400

PLACES = [
    ("Moscow", 55.7558, 37.6173),
    ("Murmansk", 68.9585, 33.0827),
    ("Novosibirsk", 55.0084, 82.9357),
    ("Vladivostok", 43.1155, 131.8855),
    ("Sydney", -33.8688, 151.2093),
]

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "core",
                   "ReferenceEclipse.h")


def jd_of(d):
    return float(d) + EPHEM_EPOCH_JD


def date_of(jd):
    return ephem.Date(jd - EPHEM_EPOCH_JD)


class Sky:
    """The topocentric Sun and Moon of one place."""

    def __init__(self, lat, lon):
        self.o = ephem.Observer()
        self.o.lat = str(lat)
        self.o.lon = str(lon)
        self.o.elevation = 0
        self.o.pressure = 0
        self.sun = ephem.Sun()
        self.moon = ephem.Moon()

    def at(self, jd):
        """Separation, Sun and Moon semidiameters (radians), and the Sun's
        altitude in degrees."""
        self.o.date = date_of(jd)
        self.sun.compute(self.o)
        self.moon.compute(self.o)
        sep = float(ephem.separation((self.sun.ra, self.sun.dec), (self.moon.ra, self.moon.dec)))
        # Computed for an observer, earth_distance is the Moon's distance
        # from the place itself.
        dm = self.moon.earth_distance * AU_KM / EARTH_RADIUS_KM
        ss = SUN_SEMIDIAMETER_1AU / self.sun.earth_distance
        return sep, ss, math.asin(MOON_K / dm), math.asin(MOON_K_UMBRA / dm), \
            math.degrees(float(self.sun.alt))


def minimum(f, a, b):
    g = (math.sqrt(5) - 1) / 2
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = f(c), f(d)
    while b - a > 0.1 * SECOND:
        if fc < fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = f(d)
    return (a + b) / 2


def root(f, inside, outside):
    """The zero of f between inside (f < 0) and outside (f > 0)."""
    if f(outside) <= 0:
        return None
    while abs(outside - inside) > 0.1 * SECOND:
        mid = (inside + outside) / 2
        if f(mid) < 0:
            inside = mid
        else:
            outside = mid
    return (inside + outside) / 2


def local_eclipse(sky, new_moon_jd):
    step = 5.0 / 1440
    start = new_moon_jd - 5.0 / 24
    samples = [start + i * step for i in range(int(10.0 / 24 / step) + 1)]
    seps = [sky.at(t)[0] for t in samples]
    i = min(range(len(seps)), key=seps.__getitem__)
    peak = minimum(lambda t: sky.at(t)[0], samples[max(0, i - 1)],
                   samples[min(len(samples) - 1, i + 1)])
    apart = lambda t: (lambda s: s[0] - s[1] - s[2])(sky.at(t))
    if apart(peak) >= 0:
        return None
    c1 = root(apart, peak, samples[0])
    c4 = root(apart, peak, samples[-1])
    central = lambda t: (lambda s: s[0] - abs(s[1] - s[3]))(sky.at(t))
    c2 = c3 = None
    if central(peak) < 0:
        c2 = root(central, peak, c1)
        c3 = root(central, peak, c4)
    sep, ss, sm, _, alt = sky.at(peak)
    magnitude = (sm + ss - sep) / (2 * ss)
    return (c1, peak, c4, c2, c3, magnitude, sky.at(c1)[4], alt, sky.at(c4)[4])


def new_moons_near_nodes():
    found = []
    d = ephem.Date("1899/12/25")
    end = ephem.Date("2101/01/01")
    moon = ephem.Moon()
    while True:
        d = ephem.next_new_moon(d + 1)
        if d > end:
            break
        moon.compute(d)
        lat = math.degrees(float(ephem.Ecliptic(moon).lat))
        if abs(lat) < 1.7:
            found.append(jd_of(d))
    return found


def main():
    candidates = new_moons_near_nodes()
    rows = []
    for index, (name, lat, lon) in enumerate(PLACES):
        sky = Sky(lat, lon)
        for nm in candidates:
            e = local_eclipse(sky, nm)
            if e is not None and 1900 <= date_of(e[1]).tuple()[0] <= 2100:
                rows.append((index, e))
    opt = lambda t: "%.8f" % t if t is not None else "0"
    lines = [
        "#pragma once",
        "// Generated by tools/reference/make_eclipse_reference.py with PyEphem " +
        ephem.__version__ + "; do not edit.",
        "// Solar eclipses 1900-2100 at five places by an independent ephemeris: contacts",
        "// from the topocentric separation of the Sun's and the Moon's centres against",
        "// their semidiameters (Sun 959.63\" at 1 au, Moon 0.2725076 Earth radii,",
        "// 0.2722810 for the second and third contacts); Universal Time Julian Days.",
        "",
        "namespace noctiva::core::reference {",
        "",
        "struct EclipsePlace {",
        "    const char* name;",
        "    double latitude, longitude;",
        "};",
        "",
        "inline constexpr EclipsePlace kEclipsePlaces[] = {",
    ]
    for name, lat, lon in PLACES:
        lines.append("    {\"%s\", %.4f, %.4f}," % (name, lat, lon))
    lines += [
        "};",
        "",
        "struct LocalEclipse {",
        "    int place;  // index in kEclipsePlaces",
        "    double begin, peak, end;",
        "    double centralBegin, centralEnd;  // 0 outside the central path",
        "    double magnitude;",
        "    double sunAltitudeBegin, sunAltitudePeak, sunAltitudeEnd;  // degrees",
        "};",
        "",
        "inline constexpr LocalEclipse kLocalEclipses[] = {",
    ]
    for index, e in rows:
        c1, peak, c4, c2, c3, mag, a1, am, a4 = e
        lines.append("    {%d, %.8f, %.8f, %.8f, %s, %s, %.4f, %.3f, %.3f, %.3f},  // %s" %
                     (index, c1, peak, c4, opt(c2), opt(c3), mag, a1, am, a4,
                      str(date_of(peak))[:10]))
    lines += ["};", "", "}  // namespace noctiva::core::reference", ""]
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("%s: %d eclipses at %d places" % (os.path.normpath(OUT), len(rows), len(PLACES)))


if __name__ == "__main__":
    main()
