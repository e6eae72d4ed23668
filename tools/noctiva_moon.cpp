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
std::vector<noctiva::tools::CalendarNote> ReadNotes() {
    noctiva::platform::SettingsStore settings;
    const noctiva::notes::NoteStore store(settings);
    std::vector<noctiva::tools::CalendarNote> notes;
    for (const auto& [date, text] : store.AllNotes()) {
        notes.push_back({date.year(), date.month(), date.day(), text.toStdString()});
    }
    return notes;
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
#else
    const noctiva::tools::NoteReader readNotes;
#endif
    return noctiva::tools::RunMoonTool(args, out, std::cerr, noctiva::core::SystemZoneWarning(),
                                       readNotes);
}
