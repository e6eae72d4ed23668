/*
 * Finds the periods when the Moon is void of course and words them for display. VoidsOfCourse pads
 * the range by three days and samples the Moon's longitude into a Track, an unwrapped and
 * interpolated series. It scans that track for sign changes and refines each one with RootBetween.
 * It then builds a Track for each planet of the convention and scans the Moon–planet gap, sign by
 * sign, for exact aspect angles, keeping the latest. VoidsOfDay, VoidOfCourseAt and the text
 * functions all go through VoidsOfCourse, with a TimeConverter for local times.
 */
#include "core/VoidOfCourse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "core/DateText.h"
#include "core/MoonSky.h"

namespace noctiva::core {

namespace {

// The order matters: PlanetsOf takes the first six entries, Sun to Saturn, for the classical
// convention.
constexpr std::array<Planet, 9> kModern = {
    Planet::Sun,    Planet::Mercury, Planet::Venus,   Planet::Mars,  Planet::Jupiter,
    Planet::Saturn, Planet::Uranus,  Planet::Neptune, Planet::Pluto,
};

// The aspects by the angle from the planet to the Moon, 0 up to below 360.
struct AspectAngle {
    double degrees;
    Aspect aspect;
};
// The angles cover a whole turn so that a crossing of the gap in either direction, reduced modulo
// 360, maps to one aspect: 240, 270 and 300 are the trine, square and sextile met the other way
// round.
constexpr std::array<AspectAngle, 8> kAngles = {{
    {0, Aspect::Conjunction},
    {60, Aspect::Sextile},
    {90, Aspect::Square},
    {120, Aspect::Trine},
    {180, Aspect::Opposition},
    {240, Aspect::Trine},
    {270, Aspect::Square},
    {300, Aspect::Sextile},
}};

// Brings an angle into -180 to 180 by removing the nearest multiple of 360: 350 gives -10, and 180
// gives -180 because std::round takes halves away from zero.
double Wrapped180(double degrees) {
    return degrees - 360.0 * std::round(degrees / 360.0);
}

// A longitude followed over time: values at equal steps, unwrapped so that
// they run on without jumps at 360, and Lagrange interpolation between them.
class Track {
  public:
    template <class F>
    Track(JulianDay first, JulianDay last, double step, int order, F valueAt)
        : step_(step), order_(order) {
        const int half = order / 2;
        // Starts on a multiple of the step and half the order earlier, so the first instant has
        // samples on both sides. For first 10.1, step 0.25 and order 4, start is 10.0 - 0.5 = 9.5.
        start_ = std::floor(first / step) * step - half * step;
        const auto count =
            static_cast<size_t>(std::ceil((last - start_) / step)) + static_cast<size_t>(half) + 1;
        values_.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            double v = valueAt(start_ + static_cast<double>(i) * step);
            if (!values_.empty()) {
                // Each sample is the previous one plus the wrapped difference, so 359 then 1
                // becomes 359, 361. This assumes the body moves less than 180 degrees per step.
                v = values_.back() + Wrapped180(v - values_.back());
            }
            values_.push_back(v);
        }
    }

    // u is the time in steps from start_. The window of order_ samples puts floor(u) just below
    // its middle, e.g. samples floor(u)-1 to floor(u)+2 for order 4. It is clamped to the array's
    // ends, and the Lagrange sum gives an unwrapped value that may lie beyond 0 to 360.
    double At(JulianDay t) const {
        const double u = (t - start_) / step_;
        const auto last = static_cast<long>(values_.size()) - order_;
        const long first =
            std::clamp(static_cast<long>(std::floor(u)) - (order_ / 2 - 1), 0L, last);
        double sum = 0;
        for (int a = 0; a < order_; ++a) {
            double w = 1;
            for (int b = 0; b < order_; ++b) {
                if (b != a) {
                    w *= (u - static_cast<double>(first + b)) / (a - b);
                }
            }
            sum += w * values_[static_cast<size_t>(first + a)];
        }
        return sum;
    }

  private:
    double start_ = 0;
    double step_ = 1;
    int order_ = 4;
    std::vector<double> values_;
};

// The Moon's longitude at six-hour steps, the planets' at theirs.
constexpr double kMoonStep = 0.25;
// Steps of the search for aspects within a sign.
constexpr double kAspectStep = 0.125;
// Roots to about a twentieth of a second.
constexpr double kRootDays = 5e-7;

// The root of f (increasing or decreasing through 0) between a and b, with
// f(a) and f(b) of opposite signs or zero.
template <class F>
double RootBetween(F f, double a, double b, double fa, double fb) {
    // Stops once the bracket is narrower than kRootDays, or after 100 rounds.
    for (int i = 0; i < 100 && b - a > kRootDays; ++i) {
        // The secant point kept well inside, so that a halving follows a
        // bad guess.
        double m = fb != fa ? a - fa * (b - a) / (fb - fa) : (a + b) / 2;
        const double margin = (b - a) / 8;
        // Clamping the guess to the middle three quarters makes every round cut at least an eighth
        // of the bracket, so a secant guess stuck near one end cannot stall the search.
        m = std::clamp(m, a + margin, b - margin);
        const double fm = f(m);
        if (fm == 0) {
            return m;
        }
        // A value of exactly 0 at a counts as non-negative here. The side with the same sign as fa
        // is dropped, so the sign change stays inside [a, b].
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
            fb = fm;
        }
    }
    // An endpoint that is exactly a root is returned as it is; otherwise the middle of the last
    // bracket.
    return fa == 0 ? a : (fb == 0 ? b : (a + b) / 2);
}

struct Ingress {
    JulianDay ut;
    int sign;  // the sign entered
};

int SignOf(double unwrappedLongitude) {
    const double l = std::fmod(unwrappedLongitude, 360.0);
    // fmod keeps the sign, hence the lift by 360. The % 12 covers a tiny negative longitude whose
    // lift rounds to exactly 360.0: floor gives 12, and the result is sign 1 rather than 13.
    return static_cast<int>(std::floor((l < 0 ? l + 360.0 : l) / 30.0)) % 12 + 1;
}

}  // namespace

std::span<const Planet> PlanetsOf(VoidConvention convention) {
    return convention == VoidConvention::Classical ? std::span<const Planet>(kModern).first(6)
                                                   : std::span<const Planet>(kModern);
}

std::string_view ConventionKey(VoidConvention convention) {
    return convention == VoidConvention::Classical ? "classical" : "modern";
}

std::optional<VoidConvention> ConventionFromKey(std::string_view key) {
    if (key == "modern") {
        return VoidConvention::Modern;
    }
    if (key == "classical") {
        return VoidConvention::Classical;
    }
    return std::nullopt;
}

std::optional<VoidConvention> VoidConventionOfSetting(std::string_view text) {
    // Only "off" turns the void off; an empty or unknown value falls back to modern.
    if (text == "off") {
        return std::nullopt;
    }
    return ConventionFromKey(text).value_or(VoidConvention::Modern);
}

std::string_view VoidSettingOf(std::optional<VoidConvention> convention) {
    return convention ? ConventionKey(*convention) : "off";
}

std::string_view ConventionText(VoidConvention convention) {
    return convention == VoidConvention::Classical ? "классическая (Солнце – Сатурн)"
                                                   : "современная (Солнце – Плутон)";
}

std::string_view AspectKey(Aspect aspect) {
    switch (aspect) {
        case Aspect::Conjunction:
            return "conjunction";
        case Aspect::Sextile:
            return "sextile";
        case Aspect::Square:
            return "square";
        case Aspect::Trine:
            return "trine";
        case Aspect::Opposition:
            return "opposition";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::string AspectText(const AspectEvent& event) {
    switch (event.aspect) {
        case Aspect::Conjunction:
            return "соединение с " + std::string(PlanetInstrumental(event.planet));
        case Aspect::Sextile:
            return "секстиль " + std::string(PlanetDative(event.planet));
        case Aspect::Square:
            return "квадрат " + std::string(PlanetDative(event.planet));
        case Aspect::Trine:
            return "трин " + std::string(PlanetDative(event.planet));
        case Aspect::Opposition:
            return "оппозиция " + std::string(PlanetDative(event.planet));
    }
    return "";
}

std::vector<VoidOfCourse> VoidsOfCourse(const PlanetSky& sky, VoidConvention convention,
                                        DateSerial fromUt, DateSerial toUt) {
    // A sign lasts under three days: three days on each side hold the
    // ingresses around the range.
    const JulianDay first = SerialToJulianDay(fromUt) - 3;
    const JulianDay last = SerialToJulianDay(toUt) + 3;
    // The Moon track uses four-point interpolation at six-hour samples.
    const Track moon(first, last, kMoonStep, 4, MoonApparentLongitude);

    // The Moon's sign changes, found on the track.
    std::vector<Ingress> ingresses;
    double previous = moon.At(first);
    for (JulianDay t = first + kMoonStep; t <= last; t += kMoonStep) {
        const double now = moon.At(t);
        if (SignOf(now) != SignOf(previous)) {
            // The Moon never goes back: the boundary is the next multiple of 30.
            const double boundary = std::floor(now / 30.0) * 30.0;
            auto f = [&](double x) { return moon.At(x) - boundary; };
            const double at = RootBetween(f, t - kMoonStep, t, previous - boundary, now - boundary);
            // The root is searched within the last step, where the track crossed the boundary.
            ingresses.push_back({at, SignOf(now)});
        }
        previous = now;
    }

    std::vector<Track> planets;
    const auto chosen = PlanetsOf(convention);
    planets.reserve(chosen.size());
    for (Planet p : chosen) {
        const double step = sky.StepDays(p);
        // The planet tracks use eight-point interpolation at the step the sky gives for each
        // planet. The sky is asked at the UT instant moved by DeltaTSeconds, turned into days. The
        // lambda is called only inside the Track constructor, so its references to p and sky are
        // not kept.
        planets.emplace_back(first, last, step, 8, [&](JulianDay ut) {
            return sky.Longitude(p, ut + DeltaTSeconds(ut) / 86400.0);
        });
    }

    std::vector<VoidOfCourse> voids;
    // Each pair of neighbouring ingresses bounds one sign. Signs that end at or before fromUt, or
    // begin at or after toUt, are skipped.
    for (size_t i = 0; i + 1 < ingresses.size(); ++i) {
        const JulianDay a = ingresses[i].ut;
        const JulianDay b = ingresses[i + 1].ut;
        const DateSerial endUt = JulianDayToSerial(b);
        const DateSerial beginSign = JulianDayToSerial(a);
        if (endUt <= fromUt || beginSign >= toUt) {
            continue;
        }
        std::optional<AspectEvent> lastAspect;
        JulianDay lastAt = a;
        // The sign is cut into equal steps of at most an eighth of a day. A sign of 2.3 days gives
        // 19 steps of about 0.121 day.
        const int steps = std::max(1, static_cast<int>(std::ceil((b - a) / kAspectStep)));
        const double h = (b - a) / steps;
        for (size_t k = 0; k < planets.size(); ++k) {
            const Track& planet = planets[k];
            // The gap is a difference of two unwrapped tracks, so it can lie at any multiple of
            // 360.
            auto gap = [&](double t) { return moon.At(t) - planet.At(t); };
            double t0 = a;
            double g0 = gap(t0);
            for (int s = 1; s <= steps; ++s) {
                const double t1 = s == steps ? b : a + s * h;
                const double g1 = gap(t1);
                // Every aspect angle the gap passes between the two steps,
                // either way.
                const double lo = std::min(g0, g1);
                const double hi = std::max(g0, g1);
                // Every aspect angle at every multiple of 360 between the two gap values is tried,
                // so a crossing near 0 or 360 is not missed.
                for (double base = std::floor(lo / 360.0) * 360.0; base <= hi; base += 360.0) {
                    for (const AspectAngle& angle : kAngles) {
                        const double v = base + angle.degrees;
                        // An angle met exactly at a step point is counted once: as the end of the
                        // earlier step, not again as the start of the next.
                        if (v < lo || v > hi || (v == g0 && s > 1)) {
                            continue;
                        }
                        auto f = [&](double x) { return gap(x) - v; };
                        const double at = RootBetween(f, t0, t1, g0 - v, g1 - v);
                        // The latest aspect within [a, b) across all planets wins. On an exact tie
                        // the planet found first is kept.
                        if (at >= a && at < b && (!lastAspect || at > lastAt)) {
                            lastAt = at;
                            lastAspect =
                                AspectEvent{chosen[k], angle.aspect, JulianDayToSerial(at)};
                        }
                    }
                }
                t0 = t1;
                g0 = g1;
            }
        }
        VoidOfCourse v;
        // With no aspect in the sign, the void starts at the ingress into it.
        v.beginUt = lastAspect ? lastAspect->ut : beginSign;
        v.endUt = endUt;
        v.sign = ingresses[i].sign;
        v.nextSign = ingresses[i + 1].sign;
        v.lastAspect = lastAspect;
        // Drops a void whose last aspect falls at or after the end of the range, even though its
        // sign reaches into the range.
        if (v.beginUt < toUt) {
            voids.push_back(v);
        }
    }
    return voids;
}

std::optional<VoidOfCourse> VoidOfCourseAt(const PlanetSky& sky, VoidConvention convention,
                                           DateSerial ut) {
    // The one-instant range keeps the void of the sign holding ut; the test then keeps ut only if
    // it lies after the last aspect.
    for (const VoidOfCourse& v : VoidsOfCourse(sky, convention, ut, ut)) {
        if (v.beginUt <= ut && ut < v.endUt) {
            return v;
        }
    }
    return std::nullopt;
}

std::vector<VoidOfCourse> VoidsOfDay(const PlanetSky& sky, VoidConvention convention, int year,
                                     int month, int day, const TimeConverter& conv) {
    const DateSerial fromUt = conv.LocalToUT(SerialFromCivil(year, month, day));
    // day + 1 may run past the month's end; SerialFromCivil carries it into the next month.
    const DateSerial toUt = conv.LocalToUT(SerialFromCivil(year, month, day + 1));
    return VoidsOfCourse(sky, convention, fromUt, toUt);
}

namespace {

// "12.03 22:40": a local instant rounded to the minute, with its date.
std::string DayAndMinute(DateSerial local) {
    // Half a minute is added before the minute text is made, which gives the rounding described
    // above. The first five characters are the day and month, and the text from the twelfth
    // character on is the time.
    const std::string text = FormatDateMinute(local + 30.0 / 86400);
    return text.substr(0, 5) + " " + text.substr(11);
}

}  // namespace

std::string SignInText(int sign) {
    static constexpr std::array<const char*, 12> kAccusative = {
        "Овна", "Тельца",    "Близнецов", "Рака",     "Льва",    "Деву",
        "Весы", "Скорпиона", "Стрельца",  "Козерога", "Водолея", "Рыб",
    };
    if (sign < 1 || sign > 12) {
        return "";
    }
    // Only Leo, sign 5, takes "во": "во Льва".
    return std::string(sign == 5 ? "во " : "в ") + kAccusative[static_cast<size_t>(sign - 1)];
}

std::string VoidLine(const VoidOfCourse& v, const TimeConverter& conv) {
    const DateSerial begin = conv.UTToLocal(v.beginUt);
    const DateSerial end = conv.UTToLocal(v.endUt);
    const std::string b = DayAndMinute(begin);
    const std::string e = DayAndMinute(end);
    // Same local date at both ends: only the times are shown, with substr(6) dropping the date and
    // its space.
    if (b.substr(0, 5) == e.substr(0, 5)) {
        return "Луна без курса: с " + b.substr(6) + " до " + e.substr(6);
    }
    return "Луна без курса: с " + b + " до " + e;
}

std::string LastAspectLine(const VoidOfCourse& v) {
    return v.lastAspect ? "последний аспект: " + AspectText(*v.lastAspect)
                        : "весь знак без аспектов";
}

std::string VoidTooltip(const std::vector<VoidOfCourse>& voids, VoidConvention convention,
                        const TimeConverter& conv) {
    if (voids.empty()) {
        return "Луна без курса: нет";
    }
    const std::string head = "Луна без курса: ";
    std::string text = head;
    text += ConventionText(convention);
    for (const VoidOfCourse& v : voids) {
        text += '\n';
        // Each void's line is given without its "Луна без курса: " heading, which the tooltip
        // already shows once.
        text += VoidLine(v, conv).substr(head.size());
        text += ", ";
        text += LastAspectLine(v);
        text += ";\nдо входа Луны ";
        text += SignInText(v.nextSign);
        text += " по полной теории Луны";
    }
    return text;
}

}  // namespace noctiva::core
