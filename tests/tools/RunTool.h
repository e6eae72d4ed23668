#pragma once
// Runs the command-line tool in process and keeps what it printed, or any
// command line in a shell.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "MoonCommands.h"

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

struct Command {
    int status = -1;  // the exit status, -1 when it did not end normally
    std::string out;  // what the command line sends into the pipe
};

// Runs a command line with /bin/sh and reads what it writes to the pipe.
inline Command RunCommand(const std::string& command) {
    Command r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        r.out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace noctiva::tools
