#pragma once
// Where the user stands and how lunar days are counted, as the settings file
// keeps them: "Place", "Latitude" and "Longitude" (decimal degrees) and
// "LunarDayRule" in the main section, "VoidOfCourse" and "Supermoon". The window and
// noctiva-moon read them through these functions, so that both take the
// same choice.

#include <optional>

#include "core/Apsides.h"
#include "core/Place.h"
#include "core/Spans.h"
#include "core/VoidOfCourse.h"

namespace noctiva::platform {

class SettingsStore;

// The saved place: nothing when no coordinates are stored or they cannot be
// read (text, a latitude beyond ±90, a longitude beyond ±180).
std::optional<core::Place> ReadSavedPlace(const SettingsStore& store);
// The saved rule; by age when none is stored or the value is unknown.
core::LunarDayRuleKind ReadSavedRule(const SettingsStore& store);
// The void-of-course convention chosen; nothing when the void is not shown
// ("off"); modern when none is stored or the value is unknown.
std::optional<core::VoidConvention> ReadSavedVoidConvention(const SettingsStore& store);
// What counts as a supermoon; off when nothing or something unknown is stored.
core::SupermoonRule ReadSavedSupermoon(const SettingsStore& store);

}  // namespace noctiva::platform
