#include <unistd.h>

#include <iostream>

#include "MoonCommands.h"
#include "Output.h"
#include "core/ZoneCheck.h"

#ifdef NOCTIVA_MOON_SYNC
#include "NoteSync.h"
#endif

#ifdef NOCTIVA_MOON_PDF
#include "PdfFile.h"
#endif

#ifdef NOCTIVA_MOON_NOTES
#include "notes/NoteStore.h"
#include "platform/SavedSky.h"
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

// The place and the lunar-day rule chosen in the window, read as the window
// reads them: nothing when no place is chosen or the coordinates cannot be
// read (the tool then takes the zone's city), by age when no rule is.
std::optional<noctiva::core::Place> ReadPlace() {
    return noctiva::platform::ReadSavedPlace(noctiva::platform::SettingsStore());
}

noctiva::core::LunarDayRuleKind ReadRule() {
    return noctiva::platform::ReadSavedRule(noctiva::platform::SettingsStore());
}

std::optional<noctiva::core::VoidConvention> ReadConvention() {
    return noctiva::platform::ReadSavedVoidConvention(noctiva::platform::SettingsStore());
}

noctiva::core::SupermoonRule ReadSupermoon() {
    return noctiva::platform::ReadSavedSupermoon(noctiva::platform::SettingsStore());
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
    noctiva::tools::WindowReaders window{ReadNotes, ReadPlace, ReadRule, ReadConvention,
                                         ReadSupermoon};
#else
    noctiva::tools::WindowReaders window;
#endif
#ifdef NOCTIVA_MOON_PDF
    window.pdf = noctiva::tools::WritePdfFile;
#endif
#ifdef NOCTIVA_MOON_SYNC
    window.sync = noctiva::tools::RunNoteSync;
#endif
    return noctiva::tools::RunMoonTool(args, out, std::cerr, noctiva::core::SystemZoneWarning(),
                                       window);
}
