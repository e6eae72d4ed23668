#pragma once
// The void-of-course Moon: from the Moon's last exact major aspect to a
// planet while it is in a sign until it enters the next sign; the whole
// sign when it makes none there. Aspects are 0°, 60°, 90°, 120° and 180°
// of apparent geocentric ecliptic longitude, in either direction; when a
// planet makes the same aspect twice in one sign, the later one counts.
// The sign here is the one of the fuller lunar theory, whose sign changes
// may differ by minutes from those the zodiac series shows.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Planets.h"
#include "core/TimeBase.h"

namespace noctiva::core {

// Which planets count: modern, the Sun to Pluto; classical, the Sun to Saturn.
enum class VoidConvention { Modern, Classical };
std::span<const Planet> PlanetsOf(VoidConvention convention);
// "modern" or "classical"; and back, nothing for another word.
std::string_view ConventionKey(VoidConvention convention);
std::optional<VoidConvention> ConventionFromKey(std::string_view key);
// "современная (Солнце – Плутон)", "классическая (Солнце – Сатурн)".
std::string_view ConventionText(VoidConvention convention);

enum class Aspect { Conjunction, Sextile, Square, Trine, Opposition };
// "conjunction", "sextile", "square", "trine", "opposition".
std::string_view AspectKey(Aspect aspect);

struct AspectEvent {
    Planet planet = Planet::Sun;
    Aspect aspect = Aspect::Conjunction;
    DateSerial ut = 0;
};

struct VoidOfCourse {
    DateSerial beginUt = 0;  // the last aspect, or the ingress into `sign`
    DateSerial endUt = 0;    // the ingress into `nextSign`
    int sign = 0;            // 1 Aries to 12 Pisces: the sign the Moon is void in
    int nextSign = 0;
    std::optional<AspectEvent> lastAspect;  // none: the whole sign is void
};

// Every void that ends after `fromUt` and begins before `toUt`, in time order.
std::vector<VoidOfCourse> VoidsOfCourse(const PlanetSky& sky, VoidConvention convention,
                                        DateSerial fromUt, DateSerial toUt);
// The void that holds an instant, if any.
std::optional<VoidOfCourse> VoidOfCourseAt(const PlanetSky& sky, VoidConvention convention,
                                           DateSerial ut);

// "трин Юпитеру", "соединение с Юпитером".
std::string AspectText(const AspectEvent& event);

}  // namespace noctiva::core
