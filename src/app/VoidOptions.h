#pragma once
// Whether and how the window shows the void-of-course Moon: the three items
// "Луна без курса: …" of the options menu, kept in the settings as
// "VoidOfCourse" ("modern", "classical" or "off") and read as noctiva-moon
// reads them (platform/SavedSky.h).

#include <QObject>
#include <optional>

#include "core/VoidOfCourse.h"

namespace noctiva::platform {
class SettingsStore;
}

namespace noctiva::app {

class VoidOptions : public QObject {
    Q_OBJECT
  public:
    // Modern until Load.
    explicit VoidOptions(platform::SettingsStore& store, QObject* parent = nullptr);

    // Takes the saved choice; tells `changed` when it differs from before.
    void Load();
    // The convention shown; nothing when the void is not shown.
    std::optional<core::VoidConvention> convention() const { return convention_; }
    // Saves the choice, then takes it. False when the file could not be
    // written (store.lastError() tells why): nothing changes then.
    bool Set(std::optional<core::VoidConvention> convention);

  signals:
    void changed();

  private:
    platform::SettingsStore& store_;
    std::optional<core::VoidConvention> convention_ = core::VoidConvention::Modern;
};

}  // namespace noctiva::app
