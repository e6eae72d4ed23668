#pragma once
// Runs the command-line tool in process and keeps what it printed, or any
// command line in a shell (ShellCommand.h).

#include <sstream>
#include <string>
#include <vector>

#include "MoonCommands.h"
#include "ShellCommand.h"

namespace noctiva::tools {

struct Result {
    int status;
    std::string out;
    std::string err;
};

inline Result RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunMoonTool(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace noctiva::tools
