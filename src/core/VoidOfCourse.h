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

// The settings' "VoidOfCourse": "modern" or "classical" shows the void under
// that convention, "off" shows none (nothing here); without a setting, or
// with another value, modern.
std::optional<VoidConvention> VoidConventionOfSetting(std::string_view text);
// The setting's value of a choice: "modern", "classical", or "off" for none.
std::string_view VoidSettingOf(std::optional<VoidConvention> convention);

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

// Where the Moon goes: "в Овна" .. "во Льва" .. "в Рыб"; "" outside 1 to 12.
std::string SignInText(int sign);

// "трин Юпитеру", "соединение с Юпитером".
std::string AspectText(const AspectEvent& event);

// Every void that touches a local calendar day, from its 00:00 to the next
// day's 00:00 in the zone's local time: a void across midnight belongs to
// both days.
std::vector<VoidOfCourse> VoidsOfDay(const PlanetSky& sky, VoidConvention convention, int year,
                                     int month, int day, const TimeConverter& conv);

// "Луна без курса: с 03:12 до 05:31", local times rounded to the minute; a
// void that begins and ends on different local dates gives both with their
// dates, "Луна без курса: с 12.03 22:40 до 13.03 05:31".
std::string VoidLine(const VoidOfCourse& v, const TimeConverter& conv);
// "последний аспект: трин Юпитеру"; "весь знак без аспектов" when the void
// began at the ingress.
std::string LastAspectLine(const VoidOfCourse& v);
// What a tooltip says of the voids of a day, lines joined by "\n": the
// convention ("Луна без курса: современная (Солнце – Плутон)"), then per
// void its line, its last aspect, and where it ends ("до входа Луны во Льва
// по полной теории Луны"); "Луна без курса: нет" for a day without one. The
// sign changes the calendar shows come from its own series and may lie some
// minutes from those of the fuller theory; the void ends at the latter.
std::string VoidTooltip(const std::vector<VoidOfCourse>& voids, VoidConvention convention,
                        const TimeConverter& conv);

}  // namespace noctiva::core
