/*
 * Parses the tool's command line with CLI11 against the table that Subcommands() and
 * FindSubcommand provide, and builds the usage text and the bash and zsh completion scripts from
 * that same table, so all of them list the same commands and options. ParseCommandLine first
 * refuses forms CLI11 would accept, then parses, then rejects repeated options, leftovers, a
 * missing command and a misplaced --utc-offset; each refusal throws BadInput. CommandIndex and
 * TakesValue are shared by help, parsing and error wording, so an option's value is never taken
 * for a command name.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <sstream>

#include "CommonOptions.h"

namespace noctiva::tools {

namespace {

constexpr const char* kProgram = "noctiva-moon";
// Twenty spaces, the width of "usage: noctiva-moon " (7 + 12 + 1), so continued synopsis lines
// start under the first bracketed option.
constexpr const char* kIndent = "                    ";  // under the first option of a usage line

constexpr const char* kPlaceAndTimes =
    "Times are local: in the system zone, or MINUTES east of Greenwich (-1440 to 1440).\n"
    "The place is --lat and --lon, both given, in decimal degrees (north and east\n"
    "positive, such as 55.7558 and 37.6173); else the place chosen in the window;\n"
    "else the system zone's own city. The lunar day counts whole days of the\n"
    "Moon's age (age) or runs from one moonrise at the place to the next\n"
    "(moonrise: the 1st from the new moon to the first moonrise); without\n"
    "--lunar-day, the rule chosen in the window, else age.\n";

constexpr const char* kRules =
    "Each option is given at most once. Numbers are digits with an optional + or -\n"
    "in front and nothing else, no spaces.\n"
    "-h or --help anywhere, also where a value belongs, prints this usage; after a\n"
    "command, the usage of that command.\n"
    "Exit status: 0 done, 2 bad input (one line on stderr), 1 any other failure,\n"
    "such as output that could not be written (one line on stderr).\n";

// "noctiva-moon [--json] [--utc-offset MINUTES] report [--at …]", its later
// lines under the first option.
std::string UsageLines(const Subcommand& command, bool first) {
    // Only the first usage line starts with "usage: "; later ones start with seven spaces of the
    // same width so all the program names line up.
    std::string text = std::string(first ? "usage: " : "       ") + kProgram +
                       (command.json ? " [--json]" : "") +
                       (command.times ? " [--utc-offset MINUTES] " : " ") + command.name + " ";
    // Every newline inside a synopsis is followed by kIndent, so a synopsis written over several
    // lines stays aligned.
    for (const char c : command.synopsis) {
        text += c;
        if (c == '\n') {
            text += kIndent;
        }
    }
    return text + "\n";
}

// True for --utc-offset and for any option with a value in any command, whichever command it
// belongs to; flags and unknown words give false. Callers use it to skip the next word so a value
// such as "report" is not read as a command.
bool TakesValue(const std::string& arg) {
    if (arg == "--utc-offset") {
        return true;
    }
    for (const Subcommand* command : Subcommands()) {
        for (const OptionSpec& option : command->options) {
            if (option.name == arg) {
                return !option.flag;
            }
        }
    }
    return false;
}

// A lone "-" is not an option; "-5" or "-x" is.
bool IsOption(const std::string& a) {
    return a.size() > 1 && a[0] == '-';
}

// The index of the first argument that names a subcommand and is not the
// value of an option; args.size() when none does.
size_t CommandIndex(const std::vector<std::string>& args) {
    // For {"--utc-offset", "180", "report"}, index 0 takes a value, so index 1 is skipped and the
    // result is 2.
    for (size_t i = 0; i < args.size(); ++i) {
        if (FindSubcommand(args[i]) != nullptr) {
            return i;
        }
        if (TakesValue(args[i])) {
            ++i;
        }
    }
    return args.size();
}

std::string CommandNames() {
    std::string names;
    const auto& all = Subcommands();
    for (size_t i = 0; i < all.size(); ++i) {
        // Three names give "a, b or c", two give "a or b" and one gives just "a".
        names += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i]->name;
    }
    return names;
}

// What CLI11 leaves over from a line it parsed, said as this tool says it.
[[noreturn]] void RefuseLeftover(const std::vector<std::string>& args, const std::string& arg,
                                 const Subcommand* command) {
    // Locates the first occurrence of the leftover word; if it is not found, at equals
    // args.size().
    const auto at = std::find(args.begin(), args.end(), arg) - args.begin();
    // With no command chosen, every leftover counts as coming before the command.
    const bool beforeCommand = command == nullptr || static_cast<size_t>(at) < CommandIndex(args);
    // A non-option word is an unknown command when no command was found, else a stray argument
    // after the command.
    if (!IsOption(arg)) {
        throw BadInput(command == nullptr ? "unknown command '" + arg + "' (" + CommandNames() + ")"
                                          : "unexpected argument '" + arg + "'");
    }
    // Words that are neither --utc-offset nor an option with a value in any command, including
    // flags of other commands, are reported as unknown outright.
    if (!TakesValue(arg)) {
        throw BadInput("unknown option " + arg);
    }
    if (beforeCommand) {
        throw BadInput("option " + arg + " belongs after its command");
    }
    throw BadInput("unknown option " + arg + " for the command " + command->name);
}

// Shapes that CLI11 would take and this tool does not: "--at=VALUE" and "--".
void RefuseShapes(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // rfind("--", 0) == 0 tests for a leading "--". Option values are skipped below, so "--at"
        // followed by a value containing '=' is still accepted.
        if (a == "--" || (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos)) {
            throw BadInput("unknown option " + a);
        }
        if (TakesValue(a)) {
            ++i;
        }
    }
}

}  // namespace

// Help wins wherever it appears, even where an option's value was expected, such as "--at --help".
bool AsksForHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a) { return a == "-h" || a == "--help"; });
}

std::string HelpText(const std::vector<std::string>& args) {
    // When a command is named, only its usage, description and rules are shown; the
    // place-and-times paragraph is added only for commands that take times.
    const size_t at = CommandIndex(args);
    if (at < args.size()) {
        const Subcommand& command = *FindSubcommand(args[at]);
        return UsageLines(command, true) + command.about + (command.times ? kPlaceAndTimes : "") +
               kRules;
    }
    std::string text;
    for (const Subcommand* command : Subcommands()) {
        text += UsageLines(*command, text.empty());
    }
    text += std::string("       ") + kProgram + " COMMAND --help\n";
    text += std::string("       ") + kProgram + " -h | --help\n";
    text += kPlaceAndTimes;
    for (const Subcommand* command : Subcommands()) {
        text += command->about;
    }
    return text + kRules;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    // Shapes are checked on the raw arguments before CLI11 sees them, since CLI11 would accept
    // both forms.
    RefuseShapes(args);
    CLI::App app{kProgram};
    // Calling set_help_flag() with no name removes CLI11's own -h and --help, so help text comes
    // only from HelpText.
    app.set_help_flag();
    // Unknown words are kept in remaining() instead of failing the parse, so RefuseLeftover can
    // word the error.
    app.allow_extras();
    app.require_subcommand(0, 1);
    // TakeLast lets a repeated option parse; the count check after parsing turns any repeat into
    // an error.
    const auto policy = CLI::MultiOptionPolicy::TakeLast;  // twice is refused below
    std::string offsetText;
    CLI::Option* json = app.add_flag("--json")->multi_option_policy(policy);
    CLI::Option* offset = app.add_option("--utc-offset", offsetText)->multi_option_policy(policy);
    std::vector<CLI::Option*> options = {json, offset};
    // Values are keyed by command and option name. std::map keeps the references bound by
    // add_option valid while more entries are inserted.
    std::map<std::string, std::map<std::string, std::string>> values;
    for (const Subcommand* command : Subcommands()) {
        CLI::App* sub = app.add_subcommand(command->name);
        sub->set_help_flag();
        sub->allow_extras();
        sub->fallthrough();  // --json and --utc-offset after the command too
        for (const OptionSpec& option : command->options) {
            CLI::Option* added =
                option.flag ? sub->add_flag(option.name)
                            : sub->add_option(option.name, values[command->name][option.name]);
            options.push_back(added->multi_option_policy(policy));
        }
    }
    // CLI11's parse of a vector reads its arguments from the back, so it is given them in reverse
    // order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // "--at: 1 required TEXT missing": the last option has no value.
        const std::string what = e.what();
        throw BadInput("option " + what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Newlines are flattened so the error stays one line on stderr.
        std::replace(what.begin(), what.end(), '\n', ' ');
        throw BadInput(what);
    }
    for (const CLI::Option* option : options) {
        if (option->count() > 1) {
            throw BadInput("option " + option->get_name() + " given twice");
        }
    }
    const auto chosen = app.get_subcommands();
    // Only table names were registered as subcommands, so FindSubcommand finds the chosen one.
    const Subcommand* command = chosen.empty() ? nullptr : FindSubcommand(chosen[0]->get_name());
    // remaining(true) also gathers leftovers from the subcommand; only the first one is reported.
    if (const auto left = app.remaining(true); !left.empty()) {
        RefuseLeftover(args, left.front(), command);
    }
    if (command == nullptr) {
        throw BadInput("no command given (" + CommandNames() + ")");
    }
    CommandLine line;
    line.command = command->name;
    line.json = json->count() > 0;
    // --utc-offset is refused for commands whose table entry takes no times.
    if (offset->count() > 0 && !command->times) {
        throw BadInput("option --utc-offset does not apply to the command " + command->name);
    }
    if (offset->count() > 0) {
        // The range is ±24 × 60 = ±1440 minutes, as the usage text states.
        line.utcOffset =
            static_cast<int>(ParseInteger("--utc-offset", offsetText, -24 * 60, 24 * 60));
    }
    for (const OptionSpec& option : command->options) {
        // Only options actually given are copied, so absent ones stay out of line.values.
        if (chosen[0]->get_option(option.name)->count() > 0) {
            line.values[option.name] = values[command->name][option.name];
        }
    }
    return line;
}

namespace {

// "--lunar-day) COMPREPLY=(...)": what a shell offers as the value of an option.
std::string BashValueWords(const OptionSpec& option) {
    // File options get bash filename completion; other options get their listed choices as words.
    if (option.file) {
        return "COMPREPLY=($(compgen -f -- \"$cur\"))";
    }
    std::string words;
    for (const std::string& choice : option.choices) {
        // Choices {"a", "b"} give compgen -W "a b".
        words += (words.empty() ? "" : " ") + choice;
    }
    return "COMPREPLY=($(compgen -W \"" + words + "\" -- \"$cur\"))";
}

std::string OptionWords(const Subcommand& command) {
    // Global options are offered only where the command accepts them, matching UsageLines.
    std::string words = std::string(command.json ? "--json " : "") +
                        (command.times ? "--utc-offset --help" : "--help");
    for (const OptionSpec& option : command.options) {
        words += " " + option.name;
    }
    return words;
}

}  // namespace

// The generated function finds the command word in COMP_WORDS, completes an option's value by
// matching "command:previous word", and otherwise offers the command's option names, or the global
// options and command names before any command.
std::string BashCompletion() {
    std::ostringstream s;
    std::string names;
    for (const Subcommand* command : Subcommands()) {
        names += (names.empty() ? "" : "|") + command->name;
    }
    std::string words = "--json --utc-offset --help";
    for (const Subcommand* command : Subcommands()) {
        words += " " + command->name;
    }
    s << "# bash completion for noctiva-moon, made from its option lists when it is built\n"
      << "_noctiva_moon() {\n"
      << "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      << "    local command=\"\" i\n"
      << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
      << "        case \"${COMP_WORDS[i-1]}\" in --utc-offset) continue ;; esac\n"
      << "        case \"${COMP_WORDS[i]}\" in\n"
      << "            " << names << ") command=\"${COMP_WORDS[i]}\"; break ;;\n"
      << "        esac\n"
      << "    done\n"
      << "    case \"$command:$prev\" in\n"
      << "        *:--utc-offset) COMPREPLY=(); return ;;\n";
    for (const Subcommand* command : Subcommands()) {
        for (const OptionSpec& option : command->options) {
            // Flags take no value, so they get no case for completing one.
            if (option.flag) {
                continue;
            }
            s << "        " << command->name << ":" << option.name << ") ";
            if (option.file || !option.choices.empty()) {
                s << BashValueWords(option) << "; return ;;\n";
            } else {
                s << "COMPREPLY=(); return ;;\n";
            }
        }
    }
    s << "    esac\n"
      << "    case \"$command\" in\n"
      << "        \"\") COMPREPLY=($(compgen -W \"" << words << "\" -- \"$cur\")) ;;\n";
    for (const Subcommand* command : Subcommands()) {
        s << "        " << command->name << ") COMPREPLY=($(compgen -W \"" << OptionWords(*command)
          << "\" -- \"$cur\")) ;;\n";
    }
    s << "    esac\n"
      << "}\n"
      << "complete -F _noctiva_moon noctiva-moon\n";
    return s.str();
}

// The generated script lets _arguments complete the first word as a command and hands the rest to
// a per-command _arguments list built from the same table.
std::string ZshCompletion() {
    std::ostringstream s;
    s << "#compdef noctiva-moon\n"
      << "# zsh completion for noctiva-moon, made from its option lists when it is built\n"
      << "local curcontext=\"$curcontext\" state line\n"
      << "typeset -A opt_args\n"
      << "_arguments -C \\\n"
      << "  '--json[results as JSON]' \\\n"
      << "  '--utc-offset[local time as minutes east of Greenwich]:minutes: ' \\\n"
      << "  '(- *)'{-h,--help}'[the usage]' \\\n"
      << "  '1:command:->command' \\\n"
      << "  '*::option:->option'\n"
      << "case $state in\n"
      << "  command)\n"
      << "    _values command";
    for (const Subcommand* command : Subcommands()) {
        s << " " << command->name;
    }
    s << " ;;\n"
      << "  option)\n"
      << "    case $line[1] in\n";
    for (const Subcommand* command : Subcommands()) {
        s << "      " << command->name << ")\n"
          << "        _arguments";
        // --json and --utc-offset are offered only to commands that accept them, as in the bash
        // script and the usage text.
        if (command->json) {
            s << " '--json[results as JSON]'";
        }
        if (command->times) {
            s << " '--utc-offset:minutes: '";
        }
        s << " '--help[the usage of " << command->name << "]'";
        for (const OptionSpec& option : command->options) {
            if (option.flag) {
                s << " '" << option.name << "'";
                continue;
            }
            // Each spec is "name:value:action", where the action is _files, a parenthesised list
            // of choices, or a blank that offers nothing.
            s << " '" << option.name << ":value:";
            if (option.file) {
                s << "_files";
            } else if (!option.choices.empty()) {
                s << "(";
                for (size_t i = 0; i < option.choices.size(); ++i) {
                    s << (i == 0 ? "" : " ") << option.choices[i];
                }
                s << ")";
            } else {
                s << " ";
            }
            s << "'";
        }
        s << " ;;\n";
    }
    s << "    esac ;;\n"
      << "esac\n";
    return s.str();
}

}  // namespace noctiva::tools
