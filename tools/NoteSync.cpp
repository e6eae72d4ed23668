/*
 * Runs one two-way note sync outside the window. It first makes a QCoreApplication so that Qt
 * event loops can run. It then saves any --url and --user given into the settings and reads the
 * account back from there. The password comes from a command, from standard input or from the
 * desktop secret store. A SyncEngine runs and a local QEventLoop waits for its finished report.
 * The report is printed, as JSON or as one line per conflict, before a failed sync throws. The
 * return value is 0 when no conflicts are left and 3 when some are.
 */
#include "NoteSync.h"

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "Subcommand.h"
#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"
#include "platform/SyncAccount.h"
#include "sync/SyncEngine.h"
#include "sync/SyncState.h"

namespace noctiva::tools {

namespace {

// The prefix gives every failure here the "sync failed: why" form that SyncRunner promises.
[[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error("sync failed: " + why);
}

// The first line of `text`, without its line end.
QString FirstLine(const QString& text) {
    // indexOf gives -1 when there is no newline, and left(-1) keeps the whole text. A trailing
    // '\r' from a CRLF line end is dropped.
    QString line = text.left(text.indexOf(QLatin1Char('\n')));
    if (line.endsWith(QLatin1Char('\r'))) {
        line.chop(1);
    }
    return line;
}

// The first line CMD prints.
QString RunPasswordCommand(const std::string& command) {
    QProcess p;
    // The command's error output goes straight to ours; only its standard output is read for the
    // password.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Run through /bin/sh -c, so CMD may be a pipeline or use quoting.
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromStdString(command)});
    // Waits up to 60 seconds. On a failed start or a timeout the process is killed and reaped
    // before failing.
    if (!p.waitForStarted() || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        Fail("the password command did not finish");
    }
    // A crash (not NormalExit) or any non-zero exit code fails.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        Fail("the password command failed (exit status " + std::to_string(p.exitCode()) + ")");
    }
    return FirstLine(QString::fromUtf8(p.readAllStandardOutput()));
}

QString ReadPasswordFromStdin() {
    std::string line;
    // Fails only when the stream gives nothing at all. A last line without a newline is still
    // used, and an empty first line gives an empty password.
    if (!std::getline(std::cin, line) && line.empty()) {
        Fail("no password on standard input");
    }
    return FirstLine(QString::fromStdString(line));
}

// The password the window saved in the desktop's secret store.
QString ReadStoredPassword(const platform::SyncAccountSettings& account) {
    QKeychain::ReadPasswordJob job(QString(platform::kSecretService));
    // The job lives on the stack, so Qt must not delete it when it finishes.
    job.setAutoDelete(false);
    job.setKey(platform::SecretKey(account));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() != QKeychain::NoError) {
        Fail("no password for " + account.user.toStdString() + " in the secret store (" +
             job.errorString().toStdString() +
             "): give --password-command CMD or --password-stdin");
    }
    return job.textData();
}

// Used for the plain-text output; None gives an empty text.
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

// The JSON "kind" names; None prints as "none".
const char* ConflictName(sync::ConflictKind kind) {
    switch (kind) {
        case sync::ConflictKind::BothChanged:
            return "both_changed";
        case sync::ConflictKind::DeletedHereChangedThere:
            return "deleted_here_changed_there";
        case sync::ConflictKind::DeletedThereChangedHere:
            return "deleted_there_changed_here";
        case sync::ConflictKind::None:
            break;
    }
    return "none";
}

// null when that side has no text.
nlohmann::ordered_json TextJson(const std::optional<QString>& text) {
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json();
}

// Each conflict lists both texts and the note read back from the store after the sync.
// extra_objects lists the dates the report names. error is null when the sync succeeded.
nlohmann::ordered_json ReportJson(const sync::SyncReport& r, const notes::NoteStore& store) {
    nlohmann::ordered_json j;
    j["ok"] = r.ok;
    j["sent"] = r.uploaded;
    j["deleted_on_server"] = r.deletedOnServer;
    j["received"] = r.received;
    j["pending"] = r.pending;
    j["requests"] = r.requests;
    j["conflicts"] = nlohmann::ordered_json::array();
    for (const sync::DateConflict& c : r.conflicts) {
        nlohmann::ordered_json one;
        one["date"] = c.date.toString(Qt::ISODate).toStdString();
        one["kind"] = ConflictName(c.kind);
        one["here"] = TextJson(c.here);
        one["server"] = TextJson(c.server);
        // The note as the sync left it, so that a later choice of one text
        // can tell whether the note was changed since.
        const QString note = store.ReadNote(notes::SerialOf(c.date));
        // An empty note is reported as null.
        one["note"] =
            note.isEmpty() ? nlohmann::ordered_json() : nlohmann::ordered_json(note.toStdString());
        j["conflicts"].push_back(one);
    }
    j["extra_objects"] = nlohmann::ordered_json::array();
    for (const QDate& d : r.extraObjects) {
        j["extra_objects"].push_back(d.toString(Qt::ISODate).toStdString());
    }
    j["error"] = r.ok ? nlohmann::ordered_json() : nlohmann::ordered_json(r.error.toStdString());
    return j;
}

}  // namespace

int RunNoteSync(const SyncRequest& request, std::ostream& out) {
    // argc and argv live as long as app, as QCoreApplication needs; the name is the program's own.
    int argc = 1;
    char name[] = "noctiva-moon";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);

    platform::SettingsStore settings;
    const auto given = [](const std::optional<std::string>& s) -> std::optional<QString> {
        return s ? std::optional(QString::fromStdString(*s)) : std::nullopt;
    };
    // A failure to save ends the run before any password is asked for or the network is used.
    if (!platform::SaveSyncAccount(settings, given(request.url), given(request.user))) {
        Fail("the account was not saved: " + settings.lastError().toStdString());
    }
    const platform::SyncAccountSettings saved = platform::ReadSyncAccount(settings);
    // A missing server is bad input, not a sync failure.
    if (saved.url.isEmpty()) {
        throw BadInput("sync needs a server: give --url URL --user NAME");
    }
    sync::Account account;
    account.url = QUrl(saved.url);
    account.user = saved.user;
    // The password sources are tried in this order: command, standard input, secret store. The
    // store is asked only when a user name is known; otherwise the password stays empty.
    if (request.passwordCommand) {
        account.password = RunPasswordCommand(*request.passwordCommand);
    } else if (request.passwordStdin) {
        account.password = ReadPasswordFromStdin();
    } else if (!account.user.isEmpty()) {
        account.password = ReadStoredPassword(saved);
    }

    sync::SyncEngine engine(settings, sync::StatePathFor(settings.filePath()));
    sync::SyncReport report;
    QEventLoop loop;
    // The lambda copies the report and ends the wait.
    QObject::connect(&engine, &sync::SyncEngine::finished, &loop, [&](const sync::SyncReport& r) {
        report = r;
        loop.quit();
    });
    engine.start(account);
    // exec runs only while the engine is still running. A finished signal sent during start would
    // have quit the loop before exec began, leaving exec waiting.
    if (engine.running()) {
        loop.exec();
    }
    if (request.json) {
        // Indented by two. Invalid UTF-8 in notes is replaced instead of making dump throw.
        out << ReportJson(report, notes::NoteStore(settings))
                   .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
    } else {
        for (const sync::DateConflict& c : report.conflicts) {
            out << c.date.toString(Qt::ISODate).toStdString() << ": " << ConflictWords(c.kind)
                << "\n";
        }
    }
    // The report is printed before this throw, so the conflicts and the error still reach out.
    if (!report.ok) {
        Fail(report.error.toStdString());
    }
    return report.conflicts.empty() ? 0 : 3;
}

}  // namespace noctiva::tools
