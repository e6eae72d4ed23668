#pragma once
// Runs a command line in a shell and keeps what it printed.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace noctiva::tools {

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
