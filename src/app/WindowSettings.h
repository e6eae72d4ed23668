#pragma once
// The main window's settings as stored between runs: read at load, written
// at exit. A stored value that does not parse as its type counts as missing.

#include <QtGlobal>
#include <optional>

#include "app/WindowOptions.h"

namespace noctiva::platform {
class SettingsStore;
}

namespace noctiva::app {

// The options of the menu and the window's own state.
struct WindowSettings : OptionValues {
    std::optional<int> top;   // twips; missing: centred
    std::optional<int> left;  // twips; missing: centred
    int category = 0;
    bool inTray = false;
};

WindowSettings ReadWindowSettings(const platform::SettingsStore& store);
// Writes every key in one rewrite of the file; "Top"/"Left" only when set,
// "Color" only when not -1. False (and one line on stderr) when the file was
// not changed; store.lastError() then tells why.
bool WriteWindowSettings(platform::SettingsStore& store, const WindowSettings& s);

}  // namespace noctiva::app
