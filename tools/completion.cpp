// Writes the shell completion of noctiva-moon, made from its option lists:
// noctiva_moon_completion BASH_FILE ZSH_FILE.

#include <fstream>
#include <iostream>

#include "CommandLine.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: noctiva_moon_completion BASH_FILE ZSH_FILE\n";
        return 2;
    }
    std::ofstream bash(argv[1], std::ios::binary);
    bash << noctiva::tools::BashCompletion();
    std::ofstream zsh(argv[2], std::ios::binary);
    zsh << noctiva::tools::ZshCompletion();
    bash.close();
    zsh.close();
    if (!bash || !zsh) {
        std::cerr << "noctiva_moon_completion: cannot write the scripts\n";
        return 1;
    }
    return 0;
}
