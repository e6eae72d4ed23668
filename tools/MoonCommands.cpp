#include "MoonCommands.h"

#include <cstring>
#include <memory>

#include "CommandLine.h"
#include "Output.h"
#include "Subcommand.h"
#include "core/ZoneCheck.h"

namespace noctiva::tools {

namespace {

// Everything written must have arrived: a full disk or a closed standard
// output is a failure like any other, not a silent success.
int FinishOutput(std::ostream& out, std::ostream& err) {
    if (out.flush()) {
        return 0;
    }
    std::string reason;
    if (const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
        buffer != nullptr && buffer->error() != 0) {
        reason = std::string(": ") + std::strerror(buffer->error());
    }
    err << "noctiva-moon: cannot write the output" << reason << "\n";
    return 1;
}

}  // namespace

int RunMoonTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::string& zoneWarning, const WindowReaders& window) {
    // Arguments are echoed escaped: a bad one must not reach the terminal raw.
    try {
        if (AsksForHelp(args)) {
            out << HelpText(args);
            return FinishOutput(out, err);
        }
        const CommandLine line = ParseCommandLine(args);
        // Every input is checked before anything is written.
        const Runner run = FindSubcommand(line.command)->prepare(line);
        std::unique_ptr<core::FixedZone> fixed;
        if (line.utcOffset) {
            fixed = std::make_unique<core::FixedZone>(
                core::FixedZone::EastOfGreenwich(*line.utcOffset));
        } else if (!zoneWarning.empty() && FindSubcommand(line.command)->times) {
            err << "noctiva-moon: warning: " << zoneWarning << "\n";  // escaped already
        }
        int status = 0;
        run({line, fixed ? *fixed : core::TheSystemZone(), window, out, err, status});
        const int written = FinishOutput(out, err);
        return written != 0 ? written : status;
    } catch (const BadInput& e) {
        err << "noctiva-moon: " << core::EscapeControls(e.what()) << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << "noctiva-moon: " << core::EscapeControls(e.what()) << "\n";
        return 1;
    }
}

}  // namespace noctiva::tools
