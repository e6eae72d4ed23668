#include <unistd.h>

#include <iostream>

#include "MoonCommands.h"
#include "Output.h"
#include "core/ZoneCheck.h"

#ifdef NOCTIVA_MOON_NOTES
#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"

namespace {

// The notes of the settings file the window reads and writes.
std::vector<noctiva::calendar::CalendarNote> ReadNotes() {
    noctiva::platform::SettingsStore settings;
    const noctiva::notes::NoteStore store(settings);
    std::vector<noctiva::calendar::CalendarNote> notes;
    for (const auto& [date, text] : store.AllNotes()) {
        notes.push_back({date.year(), date.month(), date.day(), text.toStdString()});
    }
    return notes;
}

// The place chosen in the window: "Place" (its name), "Latitude" and
// "Longitude" in decimal degrees. Nothing when no place is chosen or the
// coordinates cannot be read; the tool then takes the zone's city.
std::optional<noctiva::core::Place> ReadPlace() {
    const noctiva::platform::SettingsStore settings;
    const auto get = [&](const char* key) {
        return settings.GetSetting(noctiva::platform::kMainSection, QString::fromLatin1(key), {})
            .trimmed()
            .toStdString();
    };
    const auto lat = noctiva::core::ParseLatitude(get("Latitude"));
    const auto lon = noctiva::core::ParseLongitude(get("Longitude"));
    if (!lat || !lon) {
        return std::nullopt;
    }
    return noctiva::core::MakePlace(get("Place"), *lat, *lon);
}

}  // namespace
#endif

int main(int argc, char** argv) {
    // Before anything opens a file: no file may take the number of a closed
    // standard output and receive the results.
    noctiva::tools::ReserveStandardDescriptors();
    noctiva::tools::DescriptorBuffer stdoutBuffer(STDOUT_FILENO);
    std::ostream out(&stdoutBuffer);
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef NOCTIVA_MOON_NOTES
    const noctiva::tools::NoteReader readNotes = ReadNotes;
    const noctiva::tools::PlaceReader readPlace = ReadPlace;
#else
    const noctiva::tools::NoteReader readNotes;
    const noctiva::tools::PlaceReader readPlace;
#endif
    return noctiva::tools::RunMoonTool(args, out, std::cerr, noctiva::core::SystemZoneWarning(),
                                       readNotes, readPlace);
}
