#pragma once
// noctiva-moon sync: one two-way sync of the window's notes with its CalDAV
// account, for cron, a script or the window.

#include <ostream>

#include "MoonCommands.h"

namespace noctiva::tools {

// As SyncRunner says: 0 synced, 3 synced with conflicts left (one line per
// date on out, or the JSON report); BadInput or std::runtime_error else.
int RunNoteSync(const SyncRequest& request, std::ostream& out);

}  // namespace noctiva::tools
