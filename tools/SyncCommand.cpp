/*
 * Runs one sync of the window's notes from the command line. The arguments are parsed by hand, and
 * anything wrong ends with status 2 before any Qt object exists. A given URL and user name are
 * stored in the settings section first and then read back, so a later run can leave them out. The
 * password comes from a shell command. The sync engine runs inside a local event loop until its
 * finished signal delivers a report, which is turned into conflict lines on stdout and the exit
 * status 0, 1 or 3.
 */
#include "SyncCommand.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#include <optional>

#include "platform/SettingsStore.h"
#include "sync/SyncEngine.h"
#include "sync/SyncState.h"

namespace noctiva::tools {

namespace {

// Printed only for -h or --help, with exit status 0; the statuses it lists are the returns of
// RunSyncCommand.
constexpr const char* kSyncUsage =
    "usage: noctiva-moon sync [--url URL --user NAME] [--password-command CMD]\n"
    "Syncs the notes of the window's settings file both ways with a CalDAV\n"
    "server: URL is a calendar collection, or a principal or home URL under\n"
    "which the calendar \"Лунный календарь\" is found or created. Given, URL and\n"
    "NAME are saved for the next sync (never the password). The password is the\n"
    "first line that the shell command CMD prints. Plain http:// goes only to\n"
    "this computer.\n"
    "Exit status: 0 synced, 1 failed (one line on stderr, the changes wait for\n"
    "the next sync), 2 bad input, 3 synced with conflicts left: each such date's\n"
    "note holds both texts, one line per date on stdout.\n";

// The settings section of the account.
const QString kSyncSection = QStringLiteral("Noctiva\\Sync");

// Each option stays empty until it is given, so a value already in its slot marks the option as
// given twice.
struct SyncOptions {
    std::optional<std::string> url, user, passwordCommand;
    bool help = false;
};

// The first line CMD prints; nothing when it fails.
std::optional<QString> RunPasswordCommand(const std::string& command, std::string* why) {
    // Returns the first line of stdout, even an empty one: no output at all gives an empty
    // password, not a failure.
    QProcess p;
    // The command's stderr goes straight to ours, so its prompts and messages reach the user; only
    // stdout is read.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Run through /bin/sh -c, so CMD may be a pipeline or quote its own arguments.
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromStdString(command)});
    // Either it does not start, or it is still running after 60000 ms (one minute). It is then
    // killed and reaped, so no child outlives the call.
    if (!p.waitForStarted() || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        *why = "the password command did not finish";
        return std::nullopt;
    }
    // A crash or any non-zero exit code fails. A hanging or refusing password manager thus never
    // yields a partial password.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = "the password command failed (exit status " + std::to_string(p.exitCode()) + ")";
        return std::nullopt;
    }
    QString all = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype end = all.indexOf(QLatin1Char('\n'));
    // With no newline the whole output is the line: "secret" and "secret\nmore" both give
    // "secret".
    QString line = end < 0 ? all : all.left(end);
    // A CRLF ending is trimmed too: "secret\r\n" gives "secret", not "secret\r".
    if (line.endsWith(QLatin1Char('\r'))) {
        line.chop(1);
    }
    return line;
}

// The words after the date on a conflict line. ConflictKind::None falls through to "".
const char* ConflictWords(sync::ConflictKind kind) {
    switch (kind) {
        case sync::ConflictKind::BothChanged:
            return "changed here and on the server; the note holds both texts";
        case sync::ConflictKind::DeletedHereChangedThere:
            return "deleted here, changed on the server; the server's text is back";
        case sync::ConflictKind::DeletedThereChangedHere:
            return "deleted on the server, changed here; the text here went back";
        case sync::ConflictKind::None:
            break;
    }
    return "";
}

}  // namespace

// Reads args from index 1, since args[0] is "sync".
int RunSyncCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SyncOptions o;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help does not stop the loop. A bad option after it still ends with status 2, e.g.
        // "--help --bogus" prints an error, not the usage.
        if (a == "-h" || a == "--help") {
            o.help = true;
            continue;
        }
        // Points at the optional that the option fills, or nullptr for anything that is not one of
        // the three value options.
        std::optional<std::string>* slot = a == "--url"                ? &o.url
                                           : a == "--user"             ? &o.user
                                           : a == "--password-command" ? &o.passwordCommand
                                                                       : nullptr;
        if (slot == nullptr) {
            // A word that starts with "-" is reported as an unknown option, any other as an
            // unexpected argument.
            err << "noctiva-moon: "
                << (a.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") << a
                << " of sync\n";
            return 2;
        }
        if (*slot) {
            err << "noctiva-moon: option " << a << " is given twice\n";
            return 2;
        }
        // The next word is always taken as the value, even one that starts with "-": "--user
        // --url" makes the user "--url".
        if (i + 1 >= args.size()) {
            err << "noctiva-moon: option " << a << " needs a value\n";
            return 2;
        }
        *slot = args[++i];
    }
    if (o.help) {
        out << kSyncUsage;
        return 0;
    }
    // QCoreApplication keeps argc and argv for its whole life. Both are locals of this function,
    // like app itself, and app is needed for QProcess and the event loop below.
    int argc = 1;
    char name[] = "noctiva-moon";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);

    platform::SettingsStore settings;
    // Only the options given are saved; one left out keeps its stored value.
    std::vector<std::pair<QString, std::optional<QString>>> save;
    if (o.url) {
        save.emplace_back(QStringLiteral("Url"), QString::fromStdString(*o.url));
    }
    if (o.user) {
        save.emplace_back(QStringLiteral("User"), QString::fromStdString(*o.user));
    }
    // The account is saved before the password or the server is tried, so a new URL and user stay
    // stored even when this sync then fails.
    if (!save.empty() && !settings.SaveSettings(kSyncSection, save)) {
        err << "noctiva-moon: sync failed: the account was not saved: "
            << settings.lastError().toStdString() << "\n";
        return 1;
    }
    sync::Account account;
    // Read back from the settings rather than from the options, so that a URL saved by an earlier
    // run serves when --url is not given.
    account.url = QUrl(settings.GetSetting(kSyncSection, QStringLiteral("Url"), QString()));
    account.user = settings.GetSetting(kSyncSection, QStringLiteral("User"), QString());
    // No URL now or stored before counts as bad input, status 2.
    if (account.url.isEmpty()) {
        err << "noctiva-moon: sync needs a server: give --url URL --user NAME\n";
        return 2;
    }
    if (o.passwordCommand) {
        std::string why;
        const auto password = RunPasswordCommand(*o.passwordCommand, &why);
        if (!password) {
            err << "noctiva-moon: sync failed: " << why << "\n";
            return 1;
        }
        account.password = *password;
    } else if (!account.user.isEmpty()) {
        err << "noctiva-moon: sync failed: no password for " << account.user.toStdString()
            << ": give --password-command CMD\n";
        return 1;
    }

    // The engine's state file is placed by a path derived from the settings file's own path.
    sync::SyncEngine engine(settings, sync::StatePathFor(settings.filePath()));
    sync::SyncReport report;
    QEventLoop loop;
    QObject::connect(&engine, &sync::SyncEngine::finished, &loop, [&](const sync::SyncReport& r) {
        report = r;
        loop.quit();
    });
    engine.start(account);
    // exec() is entered only while a run is still going; if the engine is no longer running after
    // start(), report keeps whatever the handler already set.
    if (engine.running()) {
        loop.exec();
    }
    // Conflicts are printed before the failure check, so a failed sync still lists the dates it
    // left in conflict.
    for (const sync::DateConflict& c : report.conflicts) {
        out << c.date.toString(Qt::ISODate).toStdString() << ": " << ConflictWords(c.kind) << "\n";
    }
    if (!report.ok) {
        err << "noctiva-moon: sync failed: " << report.error.toStdString() << "\n";
        return 1;
    }
    // A successful sync with any conflict left ends with status 3; one without ends with 0.
    return report.conflicts.empty() ? 0 : 3;
}

}  // namespace noctiva::tools
