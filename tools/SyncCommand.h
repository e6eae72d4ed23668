#pragma once
// noctiva-moon sync: one two-way sync of the window's notes with its CalDAV
// account, for cron or a script.

#include <ostream>
#include <string>
#include <vector>

namespace noctiva::tools {

// `args` starts with "sync". Exit status: 0 synced, 1 failed (one line on
// err), 2 bad input, 3 synced with conflicts left (one line per date on out).
int RunSyncCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace noctiva::tools
