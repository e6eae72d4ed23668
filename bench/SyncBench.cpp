// The notes' sync against a local CalDAV server (Debian's python3-radicale):
// the first sync of 1,000 notes to an empty collection, and a later sync with
// nothing changed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

#include "../tests/support/CalDavServer.h"
#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"
#include "sync/SyncEngine.h"
#include "sync/SyncState.h"

namespace {

using namespace noctiva;

// NOCTIVA_SYNC_NOTES sets another number of notes for a quick look.
const int kNotes = qEnvironmentVariableIsSet("NOCTIVA_SYNC_NOTES")
                       ? qEnvironmentVariableIntValue("NOCTIVA_SYNC_NOTES")
                       : 1000;

// A settings folder holding kNotes notes, one a day from 1 January 2026.
struct Install {
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.filePath("Noctiva.ini")};

    // With 1,000 notes, the keys run from 1 January 2026 to 26 September 2028: 365 + 365 days,
    // then day 270 of the leap year 2028.
    Install() {
        std::vector<std::pair<QString, std::optional<QString>>> notes;
        const QDate first(2026, 1, 1);
        for (int i = 0; i < kNotes; ++i) {
            notes.emplace_back(notes::NoteKey(first.addDays(i)),
                               QStringLiteral("Заметка %1\nвторая строка, с запятой").arg(i));
        }
        if (!settings.SaveSettings(platform::kNotesSection, notes)) {
            std::abort();
        }
    }

    // Runs one sync to its end on a local event loop. The handler is connected before start, so a
    // finished signal sent during start still fills the result. When the engine is not running
    // after start, the loop is skipped and the result is whatever finished gave, or a default
    // report.
    sync::SyncReport sync(const QUrl& url) {
        // Every call on one Install passes the same state path, derived from the settings file's
        // path.
        sync::SyncEngine engine(settings, sync::StatePathFor(settings.filePath()));
        sync::SyncReport result;
        QEventLoop loop;
        QObject::connect(&engine, &sync::SyncEngine::finished, &loop,
                         [&](const sync::SyncReport& r) {
                             result = r;
                             loop.quit();
                         });
        sync::Account account{url, "alice", "alicepw"};
        engine.start(account);
        if (engine.running()) {
            loop.exec();
        }
        return result;
    }
};

QUrl Principal(const test::Server& server) {
    // If the base URL's path does not end in '/', QUrl::resolved replaces its last segment instead
    // of appending "alice/".
    return server.base().resolved(QUrl("alice/"));
}

void FirstSync(benchmark::State& state) {
    for (auto _ : state) {
        // Starting the server and filling the notes are kept out of the timing, so only the sync
        // is measured.
        state.PauseTiming();
        auto server = std::make_unique<test::Server>();
        if (!server->start()) {
            state.SkipWithError("the CalDAV server did not start");
            return;
        }
        Install install;
        state.ResumeTiming();
        const sync::SyncReport r = install.sync(Principal(*server));
        state.PauseTiming();
        // A first sync counts only if every note was uploaded.
        if (!r.ok || r.uploaded != kNotes) {
            state.SkipWithError(r.error.toStdString().c_str());
        }
        state.counters["requests"] = r.requests;
        // The server is stopped with timing paused, so its shutdown is not measured.
        server.reset();
        state.ResumeTiming();
    }
}
// One iteration, since each iteration needs a new server with an empty collection.
BENCHMARK(FirstSync)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void UnchangedSync(benchmark::State& state) {
    test::Server server;
    if (!server.start()) {
        state.SkipWithError("the CalDAV server did not start");
        return;
    }
    Install install;
    // The second sync takes in the listing of the first one's own writes.
    install.sync(Principal(server));
    // After these two syncs, neither side has anything new for the timed ones.
    install.sync(Principal(server));
    int requests = 0;
    for (auto _ : state) {
        const sync::SyncReport r = install.sync(Principal(server));
        // Any upload or receipt means the two sides had not settled before timing.
        if (!r.ok || r.uploaded + r.received != 0) {
            state.SkipWithError("an unchanged sync changed something");
        }
        requests = r.requests;
    }
    state.counters["requests"] = requests;
}
BENCHMARK(UnchangedSync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The sync waits on a QEventLoop, which needs this application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
