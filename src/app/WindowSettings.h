#pragma once
// The main window's settings as stored between runs: read at load, written
// at exit. A stored value that does not parse as its type counts as missing.

#include <QtGlobal>
#include <optional>

#include "shell/ColourSchemes.h"

namespace noctiva::platform {
class SettingsStore;
}

namespace noctiva::app {

struct WindowSettings {
    bool toTray = false;
    std::optional<int> top;   // twips; missing: centred
    std::optional<int> left;  // twips; missing: centred
    bool zam = true;
    bool ecliptic = false;
    bool customColor = false;
    // The base colour; until one is stored, the system's button face.
    shell::ColourValue colorValue = shell::kButtonFace;
    int color = 0;  // scheme index; -1 at exit when no scheme item is checked
    bool wineMode = false;
    int fontSize = 1;  // 0 to 4
    int category = 0;
    bool inTray = false;
};

WindowSettings ReadWindowSettings(const platform::SettingsStore& store);
// Writes every key in one rewrite of the file; "Top"/"Left" only when set,
// "Color" only when not -1. False (and one line on stderr) when the file was
// not changed; store.lastError() then tells why.
bool WriteWindowSettings(platform::SettingsStore& store, const WindowSettings& s);

}  // namespace noctiva::app
