#include "Subcommand.h"

namespace noctiva::tools {

// A new subcommand is a file under commands/ and a line here.
const std::vector<const Subcommand*>& Subcommands() {
    static const std::vector<const Subcommand*> all = {
        &ReportCommand(), &MonthCommand(),    &SearchCommand(),  &PageCommand(),
        &RiseCommand(),   &EclipsesCommand(), &ApsidesCommand(), &VocCommand(),
        &IcsCommand(),    &PdfCommand(),      &SyncCommand(),
    };
    return all;
}

const Subcommand* FindSubcommand(std::string_view name) {
    for (const Subcommand* command : Subcommands()) {
        if (command->name == name) {
            return command;
        }
    }
    return nullptr;
}

}  // namespace noctiva::tools
