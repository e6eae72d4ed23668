/*
 * Reads the saved place and lunar-day choices from the main section of a SettingsStore. Each
 * stored string is trimmed and handed to a core parser, with a fallback when the text is missing
 * or unreadable.
 */
#include "platform/SavedSky.h"

#include "core/DaySky.h"
#include "platform/SettingsStore.h"

namespace noctiva::platform {

namespace {

// Trimming means surrounding spaces never make a value unreadable; a missing key gives an empty
// string, which each parser then receives.
std::string Setting(const SettingsStore& store, const char* key) {
    return store.GetSetting(kMainSection, QString::fromLatin1(key), QString())
        .trimmed()
        .toStdString();
}

}  // namespace

std::optional<core::Place> ReadSavedPlace(const SettingsStore& store) {
    const auto lat = core::ParseLatitude(Setting(store, "Latitude"));
    const auto lon = core::ParseLongitude(Setting(store, "Longitude"));
    // Both coordinates must parse: a readable latitude with an unreadable longitude gives no place
    // at all.
    if (!lat || !lon) {
        return std::nullopt;
    }
    return core::MakePlace(Setting(store, "Place"), *lat, *lon);
}

core::LunarDayRuleKind ReadSavedRule(const SettingsStore& store) {
    return core::ParseLunarDayRuleSetting(Setting(store, "LunarDayRule"))
        .value_or(core::LunarDayRuleKind::Age);
}

std::optional<core::VoidConvention> ReadSavedVoidConvention(const SettingsStore& store) {
    return core::VoidConventionOfSetting(Setting(store, "VoidOfCourse"));
}

core::SupermoonRule ReadSavedSupermoon(const SettingsStore& store) {
    return core::SupermoonRuleOfSetting(Setting(store, "Supermoon"));
}

}  // namespace noctiva::platform
