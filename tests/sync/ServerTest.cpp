// The sync against a real CalDAV server started for the test, with a second
// install (another settings folder) and another program on the same
// collection.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <ostream>

#include "../support/CalDavServer.h"
#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"
#include "sync/Merge.h"
#include "sync/SyncEngine.h"
#include "sync/SyncState.h"

// Lets googletest print QString values in failure messages as quoted UTF-8 text. It sits in the
// global namespace, where QString lives, so the library's lookup finds it.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace noctiva::sync {
namespace {

using test::Answers;
using test::Child;
using test::FreePort;
using test::kPython;
using test::Server;
// Directory of the Python helper scripts, fixed at build time through HELPER_DIR. Both Other and
// FaultTest start their scripts from it.
const QString kHelpers = QStringLiteral(HELPER_DIR);

// One install of the program: its own settings folder.
class Install {
  public:
    // dir_ is declared before settings_ and store_, so the temporary folder exists before the
    // settings path is taken from it; reordering the fields would use dir_ before it is built.
    // Each Install thus has its own settings file and sync state, which is what lets two Installs
    // act as two computers.
    Install() : settings_(dir_.filePath("Noctiva.ini")), store_(settings_) {}

    // Runs one complete sync and blocks until it ends, returning the engine's report. The default
    // credentials are the test server's user.
    SyncReport sync(const QUrl& url, const QString& user = "alice",
                    const QString& password = "alicepw") {
        // A fresh engine is made on each call, so nothing carries over between syncs except the
        // settings and the state file stored beside them.
        SyncEngine engine(settings_, StatePathFor(settings_.filePath()));
        SyncReport result;
        QEventLoop loop;
        QObject::connect(&engine, &SyncEngine::finished, &loop, [&](const SyncReport& r) {
            result = r;
            loop.quit();
        });
        Account account;
        account.url = url;
        account.user = user;
        account.password = password;
        account.timeoutMs = 5000;
        engine.start(account);
        // The loop runs only while the engine says it is running, so a start that has already
        // ended cannot leave exec waiting. The returned report is then whatever finished set, or a
        // default SyncReport.
        if (engine.running()) {
            loop.exec();
        }
        return result;
    }
    // ASSERT_TRUE needs a function returning void. A failed write marks the test failed but
    // returns only from this helper.
    void write(QDate date, const QString& text) {
        ASSERT_TRUE(store_.WriteNote(notes::SerialOf(date), text));
    }
    QString read(QDate date) const { return store_.ReadNote(notes::SerialOf(date)); }
    std::vector<std::pair<QDate, QString>> all() const { return store_.AllNotes(); }
    // Rewrites only the sync token and keeps the rest of the state as read. WriteState reports an
    // error as text, and an empty string means success.
    void setToken(const QString& token) {
        const QString path = StatePathFor(settings_.filePath());
        SyncState state = ReadState(path);
        state.token = token;
        ASSERT_EQ(WriteState(path, state), "");
    }
    // QFile::remove fails on a missing file, so this also asserts that an earlier sync wrote the
    // state.
    void dropState() { ASSERT_TRUE(QFile::remove(StatePathFor(settings_.filePath()))); }
    // Stays empty until a sync has recorded a collection, as the first test checks.
    QString collection() const { return ReadState(StatePathFor(settings_.filePath())).collection; }

  private:
    QTemporaryDir dir_;
    platform::SettingsStore settings_;
    notes::NoteStore store_;
};

// The other program, through python3-caldav.
QString Other(const QUrl& collection, const QStringList& args) {
    // Passes the collection URL and the test credentials ahead of the command's own arguments.
    // Stderr goes to the test output; stdout is returned for comparison.
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(kPython,
            QStringList{kHelpers + "/other_client.py", collection.toString(), "alice", "alicepw"} +
                args);
    // Waits up to 30 seconds. The exit code is checked non-fatally, with the arguments in the
    // message.
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// kDay3 matches the date the journal test passes to write-journal, so that journal lands on this
// day.
const QDate kDay1(2026, 3, 3), kDay2(2026, 3, 14), kDay3(2026, 4, 1);
// Cyrillic text with CRLF breaks, a backslash and double quotes; the first test requires it to
// reach the second install unchanged.
const QString kRichText =
    QStringLiteral("Новолуние, начать дело;\r\nвторая строка \\ и \"кавычки\"\r\n");

class ServerTest : public testing::Test {
  protected:
    // Each test starts its own server and stops at once if it does not come up.
    void SetUp() override { ASSERT_TRUE(server_.start()) << "the CalDAV server did not start"; }
    // The user's URL, not a collection: the tests pass this to every sync, and the engine finds
    // the collection below it by name.
    QUrl principal() const { return server_.base().resolved(QUrl("alice/")); }
    // Combines the server's base with the collection path this install saved, for handing to the
    // other program.
    QUrl collectionOf(const Install& install) const {
        QUrl url = server_.base();
        url.setPath(install.collection());
        return url;
    }

    Server server_;
};

TEST_F(ServerTest, NotesGoUpAndArriveOnASecondInstallAndBack) {
    Install a, b;
    a.write(kDay1, kRichText);
    a.write(kDay2, "второй день");
    SyncReport r = a.sync(principal());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Both notes are new, so both go up.
    EXPECT_EQ(r.uploaded, 2);
    ASSERT_FALSE(a.collection().isEmpty());

    // The second install finds the collection the first created by its name.
    r = b.sync(principal());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // all() compares the date and text of every note, so the rich text must round-trip exactly.
    EXPECT_EQ(b.all(), a.all());
    EXPECT_EQ(b.collection(), a.collection());

    // The other program reads the text; line breaks come as bare line feeds.
    EXPECT_EQ(Other(collectionOf(a), {"text", "noctiva-note-20260314"}), "второй день");

    // An empty text removes the note, so the first install must then read empty for that day.
    b.write(kDay1, "изменено на втором");
    b.write(kDay2, "");
    ASSERT_TRUE(b.sync(principal()).ok);
    r = a.sync(principal());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(a.read(kDay1), "изменено на втором");
    EXPECT_EQ(a.read(kDay2), "");
    // Only b changed these days since a's last sync, so nothing conflicts.
    EXPECT_TRUE(r.conflicts.empty());

    // Nothing changed: one request, nothing sent.
    r = a.sync(principal());
    ASSERT_TRUE(r.ok);
    r = a.sync(principal());
    EXPECT_EQ(r.requests, 1);
    EXPECT_EQ(r.uploaded + r.received, 0);
}

TEST_F(ServerTest, AConflictKeepsBothTextsOnceAndEverywhere) {
    Install a, b;
    a.write(kDay1, "общее");
    ASSERT_TRUE(a.sync(principal()).ok);
    ASSERT_TRUE(b.sync(principal()).ok);

    // Both installs change the same synced note. b syncs first, so a is the one that finds the
    // clash.
    a.write(kDay1, "моё");
    b.write(kDay1, "с другого компьютера");
    ASSERT_TRUE(b.sync(principal()).ok);
    SyncReport r = a.sync(principal());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // JoinConflict takes the text here first and the server's text second; this joined text must
    // end up on both installs.
    const QString both = JoinConflict("моё", "с другого компьютера");
    EXPECT_EQ(a.read(kDay1), both);
    ASSERT_EQ(r.conflicts.size(), 1u);
    EXPECT_EQ(r.conflicts[0].date, kDay1);

    ASSERT_TRUE(b.sync(principal()).ok);
    EXPECT_EQ(b.read(kDay1), both);
    // Later syncs copy nothing again.
    for (Install* install : {&a, &b}) {
        r = install->sync(principal());
        EXPECT_TRUE(r.ok && r.conflicts.empty() && r.uploaded == 0 && r.received == 0);
        EXPECT_EQ(install->read(kDay1), both);
    }

    // Deleted on the server (by the other install) while changed here: the
    // text here stays and goes back.
    b.write(kDay1, "");
    ASSERT_TRUE(b.sync(principal()).ok);
    // a edits without having seen b's deletion, so its sync must classify the clash as
    // DeletedThereChangedHere.
    a.write(kDay1, "правка");
    r = a.sync(principal());
    ASSERT_EQ(r.conflicts.size(), 1u);
    EXPECT_EQ(r.conflicts[0].kind, ConflictKind::DeletedThereChangedHere);
    ASSERT_TRUE(b.sync(principal()).ok);
    EXPECT_EQ(b.read(kDay1), "правка");
}

TEST_F(ServerTest, AnotherProgramsDayJournalIsThatDatesNote) {
    Install a;
    ASSERT_TRUE(a.sync(principal()).ok);
    // The collection URL comes from a's state, so a must sync once before the other program can
    // write there.
    const QUrl collection = collectionOf(a);
    Other(collection, {"write-journal", "diary-1", "20260401", "из дневника\nвторая строка"});
    SyncReport r = a.sync(principal());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(a.read(kDay3), "из дневника\nвторая строка");

    // A change goes back to that same object; no object of ours appears.
    a.write(kDay3, "исправлено здесь");
    ASSERT_TRUE(a.sync(principal()).ok);
    EXPECT_EQ(Other(collection, {"text", "diary-1"}), "исправлено здесь");
    // The uid list holds only the journal's object, so the edit updated it rather than adding a
    // note object of its own.
    EXPECT_EQ(Other(collection, {"uids"}), "diary-1\n");

    // A second journal on that date is left alone and never merged in.
    Other(collection, {"write-journal", "diary-2", "20260401", "второй дневник"});
    // Two passes show that the second journal is untouched and reported as extra on every sync,
    // not only the first.
    for (int i = 0; i < 2; ++i) {
        r = a.sync(principal());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(a.read(kDay3), "исправлено здесь");
        ASSERT_EQ(r.extraObjects.size(), 1u);
        EXPECT_EQ(Other(collection, {"text", "diary-2"}), "второй дневник");
    }
}

TEST_F(ServerTest, ChangesMadeOfflineGoOnTheNextSync) {
    Install a, b;
    a.write(kDay1, "до");
    ASSERT_TRUE(a.sync(principal()).ok);
    // With the server down the sync must fail with a message, while both offline edits stay in the
    // local store.
    server_.stop();
    a.write(kDay1, "без сети");
    a.write(kDay2, "новая без сети");
    SyncReport r = a.sync(principal());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(a.read(kDay1), "без сети");
    EXPECT_EQ(a.read(kDay2), "новая без сети");

    ASSERT_TRUE(server_.start());
    r = a.sync(principal());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The changed note and the new note both go up once the server is back.
    EXPECT_EQ(r.uploaded, 2);
    ASSERT_TRUE(b.sync(principal()).ok);
    EXPECT_EQ(b.all(), a.all());
}

TEST_F(ServerTest, LosingTheStateFileCostsAListingNeverANote) {
    Install a, b;
    a.write(kDay1, "один");
    ASSERT_TRUE(a.sync(principal()).ok);
    ASSERT_TRUE(b.sync(principal()).ok);
    b.write(kDay1, "другой");
    ASSERT_TRUE(b.sync(principal()).ok);
    a.write(kDay1, "мой");
    // Without the state file, a has no record of what it last synced. Its edit and b's newer
    // server text are therefore both kept as a conflict, and neither overwrites the other.
    a.dropState();
    const SyncReport r = a.sync(principal());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(a.read(kDay1), JoinConflict("мой", "другой"));
    ASSERT_TRUE(b.sync(principal()).ok);
    EXPECT_EQ(b.read(kDay1), JoinConflict("мой", "другой"));
}

TEST_F(ServerTest, ARefusedSyncTokenFallsBackToTheFullListing) {
    Install a, b;
    a.write(kDay1, "раз");
    a.write(kDay2, "два");
    ASSERT_TRUE(a.sync(principal()).ok);
    ASSERT_TRUE(b.sync(principal()).ok);
    b.write(kDay1, "изменено");
    b.write(kDay2, "");
    ASSERT_TRUE(b.sync(principal()).ok);
    // An unrecognised token and an empty token must both lead to a full listing. That listing
    // brings in b's edit and deletion and uploads nothing.
    for (const QString& token : {QString("http://radicale.org/ns/sync/expired"), QString()}) {
        a.setToken(token);
        const SyncReport r = a.sync(principal());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(a.read(kDay1), "изменено");
        EXPECT_EQ(a.read(kDay2), "");
        EXPECT_EQ(r.uploaded, 0);
    }
}

// Exit status and both output streams of one run of the command-line tool.
struct ToolRun {
    int status;
    QString out, err;
};

// Points XDG_CONFIG_HOME at configHome so the tool uses the settings under that folder. The input
// is written and the channel closed, so a reader of stdin reaches end of input; the wait lasts up
// to 60 seconds.
ToolRun RunTool(const QString& configHome, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome);
    p.setProcessEnvironment(env);
    // The tool's path comes from the build, and every call runs its sync subcommand.
    p.start(QStringLiteral(NOCTIVA_MOON), QStringList{"sync"} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST_F(ServerTest, TheCommandLineSyncsTellsConflictsAndFailuresAndKeepsNoPassword) {
    QTemporaryDir home;
    // The settings file the tool finds under the temporary config home; the note written here is
    // what the tool must upload.
    const QString ini = home.filePath("Tarvel_Programming/Noctiva.ini");
    QDir().mkpath(home.filePath("Tarvel_Programming"));
    platform::SettingsStore settings(ini);
    notes::NoteStore store(settings);
    ASSERT_TRUE(store.WriteNote(notes::SerialOf(kDay1), "из командной строки"));

    // The first run names the account on the command line and takes the password from a shell
    // command's output.
    ToolRun run = RunTool(home.path(), {"--url", principal().toString(), "--user", "alice",
                                        "--password-command", "echo alicepw"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // A separate Install proves the note reached the server.
    Install b;
    ASSERT_TRUE(b.sync(principal()).ok);
    EXPECT_EQ(b.read(kDay1), "из командной строки");

    // The account is saved, the password is not; a conflict is one line.
    b.write(kDay1, "там");
    ASSERT_TRUE(b.sync(principal()).ok);
    ASSERT_TRUE(store.WriteNote(notes::SerialOf(kDay1), "здесь"));
    // No URL or user is given this time, so the saved account must be used. The command prints a
    // second line, yet the sync still logs in, so only the first line counts as the password.
    run = RunTool(home.path(), {"--password-command", "printf 'alicepw\\nnot this'"});
    // Status 3 marks a sync that ended with a conflict, and the text output has one line per
    // conflict beginning with its date.
    EXPECT_EQ(run.status, 3) << run.err.toStdString();
    EXPECT_EQ(run.out.count('\n'), 1);
    EXPECT_TRUE(run.out.startsWith("2026-03-03: ")) << run.out.toStdString();
    // The joined text puts this folder's text first.
    EXPECT_EQ(store.ReadNote(notes::SerialOf(kDay1)), JoinConflict("здесь", "там"));

    // The report as JSON, the password from standard input: a conflict
    // carries both texts, so that the window can ask which to keep.
    b.write(kDay2, "новая");
    ASSERT_TRUE(b.sync(principal()).ok);
    b.write(kDay1, "снова там");
    ASSERT_TRUE(b.sync(principal()).ok);
    ASSERT_TRUE(store.WriteNote(notes::SerialOf(kDay1), "снова здесь"));
    // Stdin also carries an extra line after the password.
    run = RunTool(home.path(), {"--json", "--password-stdin"}, "alicepw\nnot this\n");
    EXPECT_EQ(run.status, 3) << run.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_TRUE(report["ok"].toBool()) << run.out.toStdString();
    // Two notes came from b since the last tool run: the new day and the changed day.
    EXPECT_EQ(report["received"].toInt(), 2);
    EXPECT_TRUE(report["error"].isNull());
    const QJsonArray conflicts = report["conflicts"].toArray();
    ASSERT_EQ(conflicts.size(), 1) << run.out.toStdString();
    const QJsonObject conflict = conflicts[0].toObject();
    EXPECT_EQ(conflict["date"].toString(), "2026-03-03");
    EXPECT_EQ(conflict["kind"].toString(), "both_changed");
    EXPECT_EQ(conflict["here"].toString(), "снова здесь");
    EXPECT_EQ(conflict["server"].toString(), "снова там");
    // Scans every file in the settings folder for the password text.
    for (const QString& file : QDir(home.filePath("Tarvel_Programming")).entryList(QDir::Files)) {
        QFile f(home.filePath("Tarvel_Programming/" + file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("alicepw")) << file.toStdString();
    }

    // Failures: one line on stderr, status 1.
    for (const QString& command : {QString("echo wrong"), QString("exit 4")}) {
        run = RunTool(home.path(), {"--password-command", command});
        EXPECT_EQ(run.status, 1) << command.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    server_.stop();
    run = RunTool(home.path(), {"--password-command", "echo alicepw"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("noctiva-moon: sync failed: ")) << run.err.toStdString();
    // With --json the failure is a report too, its reason in Russian.
    run = RunTool(home.path(), {"--json", "--password-stdin"}, "alicepw\n");
    EXPECT_EQ(run.status, 1);
    const QJsonObject failed = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // toBool(true) defaults to true, so a missing "ok" field fails the check.
    EXPECT_FALSE(failed["ok"].toBool(true)) << run.out.toStdString();
    EXPECT_FALSE(failed["error"].toString().isEmpty());
}

// Faults between the client and the server: a proxy that spoils the next write.
class FaultTest : public ServerTest {
  protected:
    // The base SetUp must run first because the proxy is pointed at server_.port(). The control
    // file is created empty before the proxy starts and is handed to it by path. Setup then fails
    // unless Answers returns true for the proxied URL.
    void SetUp() override {
        ServerTest::SetUp();
        control_ = dir_.filePath("control");
        QFile(control_).open(QIODevice::WriteOnly);
        proxyPort_ = FreePort();
        ASSERT_TRUE(
            proxy_.start(kPython, {kHelpers + "/fault_proxy.py", QString::number(proxyPort_),
                                   QString::number(server_.port()), control_}));
        ASSERT_TRUE(Answers(proxied()));
    }
    // The same user path as principal(), but through the proxy's port.
    QUrl proxied() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/alice/").arg(proxyPort_));
    }
    // Opening WriteOnly truncates the control file, so each call replaces the previous rule. The
    // tests use "500", and "race:" followed by a text.
    void spoilNextWrite(const QByteArray& rule) {
        QFile f(control_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rule);
    }

    QTemporaryDir dir_;
    QString control_;
    int proxyPort_ = 0;
    Child proxy_;
};

TEST_F(FaultTest, AServerErrorOnAWriteLosesNothing) {
    Install a, b;
    a.write(kDay1, "первая");
    ASSERT_TRUE(a.sync(proxied()).ok);
    a.write(kDay1, "вторая");
    // Per the checks below, this rule makes the next write fail with 500 in the error and leaves
    // one change pending for the next sync to upload.
    spoilNextWrite("500");
    SyncReport r = a.sync(proxied());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("500")) << r.error.toStdString();
    EXPECT_EQ(r.pending, 1);
    EXPECT_EQ(a.read(kDay1), "вторая");

    r = a.sync(proxied());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.uploaded, 1);
    ASSERT_TRUE(b.sync(proxied()).ok);
    EXPECT_EQ(b.read(kDay1), "вторая");
}

TEST_F(FaultTest, AWriteRacedOnTheServerIsNeverOverwritten) {
    Install a;
    a.write(kDay1, "первая");
    ASSERT_TRUE(a.sync(proxied()).ok);
    a.write(kDay1, "моя правка");
    // With a race rule, the server ends up holding the rule's text for this note and a's write
    // fails. a's local edit must survive.
    spoilNextWrite("race:чужая правка");
    SyncReport r = a.sync(proxied());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(a.read(kDay1), "моя правка");
    EXPECT_EQ(Other(collectionOf(a), {"text", "noctiva-note-20260303"}), "чужая правка");

    // The next sync brings the other change and keeps both.
    r = a.sync(proxied());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The next sync keeps a's text first and the raced text second, on both sides.
    EXPECT_EQ(a.read(kDay1), JoinConflict("моя правка", "чужая правка"));
    EXPECT_EQ(Other(collectionOf(a), {"text", "noctiva-note-20260303"}),
              JoinConflict("моя правка", "чужая правка"));
}

}  // namespace
}  // namespace noctiva::sync

// The QCoreApplication exists before any test, giving event loops, QProcess and network replies an
// application. InitGoogleTest then strips its own flags from the arguments.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
