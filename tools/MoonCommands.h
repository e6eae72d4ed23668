#pragma once
// The commands of noctiva-moon: parse the command line, run, print.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "IcsCalendar.h"

namespace noctiva::tools {

// Runs the tool with the arguments after the program name. Returns the exit
// status: 0 done (also for -h or --help), 2 bad input (one line on err), 1
// any other failure, among them an `out` that did not take all of the output
// (one line on err, with the reason when out writes through a
// DescriptorBuffer). zoneWarning, one escaped line as core::ZoneWarning gives
// it, goes to err once before the results when the command reads the system
// zone. readNotes gives the notes of the window's settings file for the
// command ics; without it ics leaves the notes out.
using NoteReader = std::function<std::vector<CalendarNote>()>;
int RunMoonTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::string& zoneWarning = {}, const NoteReader& readNotes = {});

}  // namespace noctiva::tools
