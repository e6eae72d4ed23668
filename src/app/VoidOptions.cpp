/*
 * Keeps the void-of-course choice in step with the settings store. Load adopts the saved value,
 * and Set writes first and adopts only after the write succeeds; each emits changed only on a real
 * difference.
 */
#include "app/VoidOptions.h"

#include "platform/SavedSky.h"
#include "platform/SettingsStore.h"

namespace noctiva::app {

VoidOptions::VoidOptions(platform::SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store) {}

void VoidOptions::Load() {
    const auto saved = platform::ReadSavedVoidConvention(store_);
    if (saved != convention_) {
        convention_ = saved;
        emit changed();
    }
}

bool VoidOptions::Set(std::optional<core::VoidConvention> convention) {
    const std::string_view value = core::VoidSettingOf(convention);
    // A failed write returns before convention_ is touched, so the shown choice never runs ahead
    // of the file.
    if (!store_.SaveSetting(
            platform::kMainSection, QStringLiteral("VoidOfCourse"),
            QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())))) {
        return false;
    }
    if (convention != convention_) {
        convention_ = convention;
        emit changed();
    }
    return true;
}

}  // namespace noctiva::app
