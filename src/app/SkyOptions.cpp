/*
 * Holds the lunar-day rule (its kind and the place) and the supermoon rule. Load reads all three
 * from the store. Each setter writes to the store first and takes the new value into memory only
 * after the write succeeds. changed fires only when a held value actually differs. The
 * void-of-course options live in their own VoidOptions object, which this class only owns.
 */
#include "app/SkyOptions.h"

#include "app/VoidOptions.h"
#include "core/DaySky.h"
#include "platform/SavedSky.h"
#include "platform/SettingsStore.h"

namespace noctiva::app {

namespace {

const QString kSection = platform::kMainSection;

// Six decimals (about 10 cm): what the parser reads back, with no exponent.
QString DegreesText(double degrees) {
    return QString::number(degrees, 'f', 6);
}

bool SamePlace(const core::Place& a, const core::Place& b) {
    // Coordinates are compared exactly as doubles.
    return a.name == b.name && a.latitude == b.latitude && a.longitude == b.longitude;
}

}  // namespace

SkyOptions::SkyOptions(platform::SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store), voids_(new VoidOptions(store, this)) {
    rule_.place = core::DefaultPlace();
}

void SkyOptions::Load() {
    core::LunarDayRule rule;
    rule.kind = platform::ReadSavedRule(store_);
    rule.place = platform::ReadSavedPlace(store_).value_or(core::DefaultPlace());
    const core::SupermoonRule supermoon = platform::ReadSavedSupermoon(store_);
    // Computed before the assignment, which would otherwise make the old and new values always
    // equal.
    const bool differs =
        rule.kind != rule_.kind || !SamePlace(rule.place, rule_.place) || supermoon != supermoon_;
    rule_ = std::move(rule);
    supermoon_ = supermoon;
    if (differs) {
        emit changed();
    }
}

bool SkyOptions::SetPlace(const core::Place& place) {
    if (!core::IsValidPlace(place.latitude, place.longitude)) {
        return false;
    }
    const QString lat = DegreesText(place.latitude);
    const QString lon = DegreesText(place.longitude);
    // On a failed write nothing in memory changes and nothing is signalled.
    if (!store_.SaveSettings(kSection,
                             {{QStringLiteral("Place"), QString::fromStdString(place.name)},
                              {QStringLiteral("Latitude"), lat},
                              {QStringLiteral("Longitude"), lon}})) {
        return false;
    }
    // The place as the next start reads it back.
    const core::Place saved{place.name, lat.toDouble(), lon.toDouble()};
    if (!SamePlace(saved, rule_.place)) {
        rule_.place = saved;
        emit changed();
    }
    return true;
}

bool SkyOptions::SetRuleKind(core::LunarDayRuleKind kind) {
    const std::string_view value = core::LunarDayRuleSetting(kind);
    // The rule is written even when it equals the held one; only the signal depends on a change.
    // SetSupermoon below works the same way.
    if (!store_.SaveSetting(
            kSection, QStringLiteral("LunarDayRule"),
            QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())))) {
        return false;
    }
    if (kind != rule_.kind) {
        rule_.kind = kind;
        emit changed();
    }
    return true;
}

bool SkyOptions::SetSupermoon(core::SupermoonRule rule) {
    if (!store_.SaveSetting(kSection, QStringLiteral("Supermoon"),
                            QString::fromLatin1(core::SupermoonSettingText(rule)))) {
        return false;
    }
    if (rule != supermoon_) {
        supermoon_ = rule;
        emit changed();
    }
    return true;
}

}  // namespace noctiva::app
