#pragma once
// What the subcommands share: numbers and dates read strictly, the place and
// the lunar-day rule (given, else the window's), and the place and the
// Moon's rises as text and JSON.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Subcommand.h"
#include "core/MoonSky.h"
#include "core/Place.h"
#include "core/Spans.h"
#include "core/VoidOfCourse.h"

namespace noctiva::tools {

// The first and the last year the window can show.
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2100;

// Every number is an optional sign and decimal digits, nothing else, within lo
// to hi.
long ParseInteger(const std::string& option, const std::string& text, long lo, long hi);
long RequiredInteger(const CommandLine& line, const std::string& option, long lo, long hi);
long OptionalInteger(const CommandLine& line, const std::string& option, long lo, long hi,
                     long fallback);
// A local instant "YYYY-MM-DDTHH:MM[:SS]", a local date "YYYY-MM-DD", within
// the years the window can show.
core::DateSerial ParseInstant(const std::string& option, const std::string& text);
core::DateSerial ParseDate(const std::string& option, const std::string& text);
// --from and --to, both required, --to not before --from.
std::pair<core::DateSerial, core::DateSerial> RequiredDateRange(const CommandLine& line);

// --lat and --lon (both or neither) and the lunar-day rule (ruleOption:
// --lunar-day, or --rule of search), as given.
struct PlaceAndRule {
    std::optional<core::Place> place;
    std::optional<core::LunarDayRuleKind> rule;
};
PlaceAndRule ReadPlaceAndRule(const CommandLine& line, const std::string& ruleOption);
// The rule given, else the one chosen in the window, else by age.
core::LunarDayRuleKind ResolveRule(const PlaceAndRule& given, const RuleReader& readRule);
// The place given, else the window's, else the zone's own city.
core::Place ResolvePlace(const PlaceAndRule& given, const PlaceReader& readPlace);

// The rule resolved, with the place resolved where it is needed: when
// placeNeeded or when the lunar day runs from moonrise.
core::LunarDayRule ResolveLunarDayRule(const PlaceAndRule& given, const WindowReaders& window,
                                       bool placeNeeded);

// --convention (modern or classical) as given, else the window's, else modern.
std::optional<core::VoidConvention> ReadConvention(const CommandLine& line);
core::VoidConvention ResolveConvention(const std::optional<core::VoidConvention>& given,
                                       const ConventionReader& readConvention);

core::DateSerial NowLocal(const core::ZoneSource& zone);
// The UT stretch of local dates from one to another, both included.
std::pair<core::DateSerial, core::DateSerial> LocalDatesAsUt(core::DateSerial fromDate,
                                                             core::DateSerial toDate,
                                                             const core::TimeConverter& conv);
// A UT instant as local ISO time, null when there is none.
nlohmann::ordered_json LocalJson(const std::optional<core::DateSerial>& ut,
                                 const core::TimeConverter& conv);
// x to the nearest multiple of unit, for JSON without 17 digits.
double Rounded(double x, double unit);

nlohmann::ordered_json PlaceJson(const core::Place& place);
// "Москва, 55.7558° 37.6173°"; the coordinates alone for a place without a name.
std::string PlaceText(const core::Place& place);
// The day's first rise, transit and set (null when there is none), then every
// one of each kind.
void AddSkyJson(nlohmann::ordered_json& j, const core::MoonDay& day,
                const core::TimeConverter& conv);

}  // namespace noctiva::tools
