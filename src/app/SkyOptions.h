#pragma once
// Where the user stands and how lunar days are counted: the place chosen in
// "Местоположение…" and the rule of "Лунный день", as the settings file
// keeps them ("Place", "Latitude", "Longitude", "LunarDayRule"), and what
// counts as a supermoon ("Supermoon"), read as
// noctiva-moon reads them (platform/SavedSky.h).

#include <QObject>
#include <QString>

#include "core/Apsides.h"
#include "core/Place.h"
#include "core/Spans.h"

namespace noctiva::platform {
class SettingsStore;
}

namespace noctiva::app {

class VoidOptions;

class SkyOptions : public QObject {
    Q_OBJECT
  public:
    // The place of the system zone's city and the age rule until Load.
    explicit SkyOptions(platform::SettingsStore& store, QObject* parent = nullptr);

    // Takes the saved place (else the system zone's city) and rule (else by
    // age); tells `changed` when either differs from before.
    void Load();

    const core::Place& place() const { return rule_.place; }
    core::LunarDayRuleKind ruleKind() const { return rule_.kind; }
    // The rule with the place in it under both kinds: what counts the lunar
    // days and where the Moon rises and sets.
    const core::LunarDayRule& rule() const { return rule_; }

    // Saves a valid place, then takes it. False when it is not valid or the
    // file could not be written (store.lastError() tells why): nothing
    // changes then.
    bool SetPlace(const core::Place& place);
    // Saves the rule, then takes it; false as above.
    bool SetRuleKind(core::LunarDayRuleKind kind);
    // Off until Load or set.
    core::SupermoonRule supermoon() const { return supermoon_; }
    // Saves the supermoon rule, then takes it; false as above.
    bool SetSupermoon(core::SupermoonRule rule);
    // The void-of-course Moon's convention, or none shown (loaded on its own).
    VoidOptions& voids() const { return *voids_; }

  signals:
    // The place, the rule or the supermoon rule changed: everything that
    // shows the Moon's rises, the lunar day or the sky computes again.
    void changed();

  private:
    platform::SettingsStore& store_;
    core::LunarDayRule rule_;
    core::SupermoonRule supermoon_ = core::SupermoonRule::Off;
    VoidOptions* voids_;
};

}  // namespace noctiva::app
