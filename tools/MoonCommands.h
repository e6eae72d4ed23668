#pragma once
// The commands of noctiva-moon: parse the command line, run, print.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Place.h"
#include "shell/calendar/IcsCalendar.h"

namespace noctiva::tools {

// Runs the tool with the arguments after the program name. Returns the exit
// status: 0 done (also for -h or --help), 2 bad input (one line on err), 1
// any other failure, among them an `out` that did not take all of the output
// (one line on err, with the reason when out writes through a
// DescriptorBuffer). zoneWarning, one escaped line as core::ZoneWarning gives
// it, goes to err once before the results when the command reads the system
// zone. readNotes gives the notes of the window's settings file for the
// command ics; without it ics leaves the notes out.
// readPlace gives the place chosen in the window's settings, nothing when
// none is chosen (or it cannot be read); the place is then the system zone's
// own city.
using NoteReader = std::function<std::vector<calendar::CalendarNote>()>;
using PlaceReader = std::function<std::optional<core::Place>()>;
int RunMoonTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::string& zoneWarning = {}, const NoteReader& readNotes = {},
                const PlaceReader& readPlace = {});

}  // namespace noctiva::tools
