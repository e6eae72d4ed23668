// sync: the window's notes both ways with a CalDAV server. The sync itself
// needs the network and the settings store; the program hands it in
// (WindowReaders::sync), so that this table entry, the help and the
// completion stay in a build without them.

#include <stdexcept>

#include "Subcommand.h"

namespace noctiva::tools {

namespace {

// Only collects options here; the network work happens in the window's sync hook when the runner
// runs.
Runner Prepare(const CommandLine& line) {
    SyncRequest r;
    // Tells an absent option (nullopt) from one given with an empty value, which stays an empty
    // string.
    const auto value = [&line](const std::string& option) -> std::optional<std::string> {
        const auto it = line.values.find(option);
        return it == line.values.end() ? std::nullopt : std::optional(it->second);
    };
    r.url = value("--url");
    r.user = value("--user");
    r.passwordCommand = value("--password-command");
    // --password-stdin is a flag: only its presence is read.
    r.passwordStdin = line.Has("--password-stdin");
    r.json = line.json;
    // Giving both password sources is bad input, caught while parsing, before the runner starts.
    if (r.passwordCommand && r.passwordStdin) {
        throw BadInput("give --password-command or --password-stdin, not both");
    }
    return [r](const RunContext& c) {
        // A build without the sync hook fails at run time with a runtime_error, while the command
        // still parses.
        if (!c.window.sync) {
            throw std::runtime_error("sync failed: this build of noctiva-moon has no sync");
        }
        // The exit status is whatever the hook returns; the help names 0 for synced, 1 for failed
        // and 3 for conflicts, leaving 2 to bad input.
        c.status = c.window.sync(r, c.out);
    };
}

}  // namespace

// Built once on the first call and returned by reference; the entry is present even when the sync
// hook is absent.
const Subcommand& SyncCommand() {
    static const Subcommand command{
        "sync",
        "[--url URL --user NAME]\n[--password-command CMD | --password-stdin]",
        "sync syncs the notes of the window's settings file both ways with a CalDAV\n"
        "server: URL is a calendar collection, or a principal or home URL under\n"
        "which the calendar \"Лунный календарь\" is found or created. Given, URL and\n"
        "NAME are saved for the next sync (never the password). The password is the\n"
        "first line that the shell command CMD prints, or the first line of standard\n"
        "input, else the one the window keeps in the desktop's secret store. Plain\n"
        "http:// goes only to this computer. With --json, what the sync did:\n"
        "{\"ok\", \"sent\", \"deleted_on_server\", \"received\", \"pending\", \"requests\",\n"
        "\"conflicts\": [{\"date\", \"kind\", \"here\", \"server\", "
        "\"note\"}],\n\"extra_objects\", "
        "\"error\"}, also when it failed.\n"
        "Exit status of sync: 0 synced, 1 failed (one line on stderr, the changes\n"
        "wait for the next sync), 2 bad input, 3 synced with conflicts left: each\n"
        "such date's note holds both texts, one line per date on stdout.\n",
        {{"--url", {}},
         {"--user", {}},
         {"--password-command", {}},
         {"--password-stdin", {}, false, true}},
        true,
        &Prepare,
        false,
    };
    return command;
}

}  // namespace noctiva::tools
