#pragma once
// The command line of noctiva-moon, parsed by CLI11 from the subcommands'
// option lists, and the help and shell completion made from the same lists.

#include <string>
#include <vector>

#include "Subcommand.h"

namespace noctiva::tools {

// -h or --help anywhere, also where the value of another option belongs: no
// value of any option can be either (a file of that name is given as ./-h).
bool AsksForHelp(const std::vector<std::string>& args);
// The usage of every subcommand, or of the one the arguments name.
std::string HelpText(const std::vector<std::string>& args);

// Throws BadInput with one line for anything it cannot take: an unknown
// command or option, an option given twice or without its value, an option
// of a subcommand before it.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Completion scripts for bash and zsh.
std::string BashCompletion();
std::string ZshCompletion();

}  // namespace noctiva::tools
