#pragma once
// The main window's settings as stored between runs: read at load, written
// at exit. A stored value that does not parse as its type counts as missing.

#include <QtGlobal>
#include <optional>

namespace noctiva::platform {
class SettingsStore;
}

namespace noctiva::app {

// The own scheme colour until one is chosen: the system's button face colour,
// as the colour value that names it.
inline constexpr qint64 kSystemButtonFace = -2147483633;

struct WindowSettings {
    bool toTray = false;
    std::optional<int> top;   // twips; missing: centred
    std::optional<int> left;  // twips; missing: centred
    bool zam = true;
    bool ecliptic = false;
    bool customColor = false;
    qint64 colorValue = kSystemButtonFace;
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
