#pragma once
// One subcommand of noctiva-moon: its name, its options and texts (from
// which the parser, the help and the shell completion are all made), and how
// it checks its inputs and runs.

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "MoonCommands.h"
#include "core/TimeBase.h"

namespace noctiva::tools {

// Bad input: one line on stderr and exit status 2.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An option of a subcommand; every one takes one value, but a flag.
struct OptionSpec {
    std::string name;                  // "--at"
    std::vector<std::string> choices;  // values a shell may offer, none when free
    bool file = false;                 // the value names a file
    bool flag = false;                 // takes no value; given, its value is ""
};

// The command line once parsed: the subcommand, the two options of every
// subcommand and the subcommand's own options by name, as given.
struct CommandLine {
    std::string command;
    bool json = false;
    std::optional<int> utcOffset;
    std::map<std::string, std::string> values;

    bool Has(const std::string& option) const { return values.count(option) != 0; }
};

// What a prepared subcommand runs with.
struct RunContext {
    const CommandLine& line;
    const core::ZoneSource& zone;
    const WindowReaders& window;
    std::ostream& out;
    std::ostream& err;
    // The exit status when the run ends without an exception (0 unless the
    // command sets another, such as 3 of sync for conflicts left).
    int& status;
};
using Runner = std::function<void(const RunContext&)>;

struct Subcommand {
    std::string name;
    // The options after the name, as the usage shows them; "\n" breaks a line.
    std::string synopsis;
    // What it does, for its help; "" when the usage says enough.
    std::string about;
    std::vector<OptionSpec> options;
    bool json = true;  // --json applies
    // Checks every input (throwing BadInput) before anything runs.
    Runner (*prepare)(const CommandLine&) = nullptr;
    // Works with local times: --utc-offset applies, the system zone is
    // checked, and the help tells about times and places.
    bool times = true;
};

// Every subcommand, in the order the usage lists them.
const std::vector<const Subcommand*>& Subcommands();
const Subcommand* FindSubcommand(std::string_view name);

// The subcommands, each in a file of its own.
const Subcommand& ReportCommand();
const Subcommand& MonthCommand();
const Subcommand& SearchCommand();
const Subcommand& PageCommand();
const Subcommand& RiseCommand();
const Subcommand& EclipsesCommand();
const Subcommand& ApsidesCommand();
const Subcommand& VocCommand();
const Subcommand& IcsCommand();
const Subcommand& PdfCommand();
const Subcommand& SyncCommand();

}  // namespace noctiva::tools
