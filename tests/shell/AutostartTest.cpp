/*
 * These cases check how autostart entries are made from a menu entry, enabled, disabled and read
 * back in a private temporary folder. Each case builds an Autostart from three things: the
 * autostart folder, the menu entry to copy and the program path that goes into Exec. The cases
 * then drive enable(), disable(), isEnabled() and lastError() and check the files on disk. The
 * static helpers MakeEntry, PathProblem and DefaultFolder are tested directly. Where
 * desktop-file-validate or gio are installed, the rewritten entry is also checked by those real
 * tools.
 */
#include "shell/Autostart.h"

#include "../platform/RunAsNobody.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using noctiva::shell::Autostart;

namespace {

// The source entry uses CRLF line ends, a localized Comment key and an action group with its own
// Exec. This lets addAndRemove check three things: output lines end in LF only, localized keys
// survive, and only the main group's Exec and TryExec are rewritten.
const QByteArray kMenuEntry =
    "[Desktop Entry]\r\n"
    "Type=Application\r\n"
    "Name=Noctiva\r\n"
    "Comment=Lunar calendar\r\n"
    "Comment[ru]=Лунный календарь\r\n"
    "Icon=noctiva\r\n"
    "Exec=noctiva\r\n"
    "TryExec=noctiva\r\n"
    "Categories=Office;Calendar;\r\n"
    "Actions=Other;\r\n"
    "\r\n"
    "[Desktop Action Other]\r\n"
    "Name=Other\r\n"
    "Exec=other\r\n";

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// the same.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only if the open worked and every byte was written; WriteOnly truncates any earlier
// content.
bool WriteAll(const QString& path, const QByteArray& content) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Splits on LF only, so it is meant for rewritten entries, which the tests expect to hold no CR.
// Exec and TryExec lines from every group are kept in file order, which lets one comparison cover
// both the main group and the action group.
QByteArrayList ExecLines(const QByteArray& entry) {
    QByteArrayList lines;
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith("Exec=") || line.startsWith("TryExec=")) {
            lines << line;
        }
    }
    return lines;
}
}  // namespace

class AutostartTest : public QObject {
    Q_OBJECT

  private:
    // One temporary directory is shared by all cases of this object; init() resets its contents
    // before each case.
    QTemporaryDir dir_;
    QString source() const { return dir_.filePath(QStringLiteral("noctiva.desktop")); }
    QString folder() const { return dir_.filePath(QStringLiteral("config/autostart")); }

  private slots:
    // Runs before every case: it restores the source entry and deletes the whole config tree, so
    // each case starts with no autostart folder at all.
    void init() {
        QVERIFY(dir_.isValid());
        QVERIFY(WriteAll(source(), kMenuEntry));
        QDir(dir_.filePath(QStringLiteral("config"))).removeRecursively();
    }

    void addAndRemove() {
        // An explicit folder and source entry keep the case away from the user's real autostart
        // folder.
        Autostart autostart(folder(), source(), QStringLiteral("/opt/noctiva/bin/noctiva"));
        QCOMPARE(autostart.entryPath(), folder() + QStringLiteral("/noctiva.desktop"));
        QVERIFY(!autostart.isEnabled());

        // Twice: the second replaces the first.
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(autostart.enable(), qPrintable(autostart.lastError()));
            QVERIFY(autostart.lastError().isEmpty());
            QVERIFY(autostart.isEnabled());
        }
        const QByteArray entry = ReadAll(autostart.entryPath());
        // The main group's Exec and TryExec take the given path, while the action group's
        // "Exec=other" stays as it was.
        QCOMPARE(ExecLines(entry),
                 (QByteArrayList{"Exec=/opt/noctiva/bin/noctiva",
                                 "TryExec=/opt/noctiva/bin/noctiva", "Exec=other"}));
        // The CRLF of the source has become LF and the key order is kept.
        QVERIFY(entry.startsWith("[Desktop Entry]\nType=Application\nName=Noctiva\n"));
        QVERIFY(entry.contains("Comment[ru]=Лунный календарь\n"));
        QVERIFY(!entry.contains('\r'));

        QVERIFY(autostart.disable());
        QVERIFY(!QFile::exists(autostart.entryPath()));
        QVERIFY(!autostart.isEnabled());
        QVERIFY(autostart.disable());             // nothing there: not an error
        QCOMPARE(ReadAll(source()), kMenuEntry);  // the program's own entry is left alone
    }

    // XDG_CONFIG_HOME is changed below, so its old value, or its absence, is restored by the scope
    // guard even when a check fails early.
    void entryOfTheRunningProgram() {
        // Outside an installation the entry built into the program is used,
        // and the folder follows XDG_CONFIG_HOME.
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        auto restore = qScopeGuard([&] {
            if (wasSet) {
                qputenv("XDG_CONFIG_HOME", saved);
            } else {
                qunsetenv("XDG_CONFIG_HOME");
            }
        });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
        // With an absolute XDG_CONFIG_HOME, the folder is that value plus "/autostart".
        QCOMPARE(Autostart::DefaultFolder(), folder());
        // A relative or empty value is not a folder to use.
        const QString home = QDir::homePath() + QStringLiteral("/.config/autostart");
        qputenv("XDG_CONFIG_HOME", "relative/config");
        QCOMPARE(Autostart::DefaultFolder(), home);
        qputenv("XDG_CONFIG_HOME", "");
        QCOMPARE(Autostart::DefaultFolder(), home);
        // Points the folder back at the temporary tree before ForThisProgram, so enable() writes
        // there and not into the real home folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));

        Autostart autostart = Autostart::ForThisProgram();
        QCOMPARE(autostart.entryPath(), folder() + QStringLiteral("/noctiva.desktop"));
        QVERIFY2(autostart.enable(), qPrintable(autostart.lastError()));
        const QByteArray entry = ReadAll(autostart.entryPath());
        QVERIFY(entry.contains("\nName=Noctiva\n"));
        QVERIFY(entry.contains("\nIcon=noctiva\n"));
        // The running test binary's own path is expected in Exec, encoded as the file system
        // encodes names.
        QVERIFY(ExecLines(entry).contains(
            "Exec=" + QFile::encodeName(QCoreApplication::applicationFilePath())));
    }

    void execNamesThePathSafely_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("exec");
        // A plain path is written bare, a path with a space is put in double quotes, and non-ASCII
        // letters need no quoting.
        QTest::newRow("plain") << "/usr/bin/noctiva" << QByteArray("/usr/bin/noctiva");
        QTest::newRow("space") << "/home/u/My Apps/noctiva"
                               << QByteArray("\"/home/u/My Apps/noctiva\"");
        // In the file, each of $, " and ` gets two backslashes in front. Reading the entry's
        // string value turns "\\" into "\", and Exec unquoting then drops that "\", leaving the
        // bare character.
        QTest::newRow("dollar, quote, backquote")
            << "/opt/$HOME/\"x`/noctiva" << QByteArray("\"/opt/\\\\$HOME/\\\\\"x\\\\`/noctiva\"");
        // One backslash in the path becomes four in the file, halved once by string unescaping and
        // once by Exec unquoting.
        QTest::newRow("backslash")
            << "/opt/a\\b/noctiva" << QByteArray("\"/opt/a\\\\\\\\b/noctiva\"");
        QTest::newRow("cyrillic") << "/opt/Ночь/noctiva" << QByteArray("/opt/Ночь/noctiva");
    }
    void execNamesThePathSafely() {
        QFETCH(QString, path);
        QFETCH(QByteArray, exec);
        const QByteArray entry = Autostart::MakeEntry(kMenuEntry, path);
        // Only the first Exec line is compared, which is the main group's.
        QCOMPARE(ExecLines(entry).value(0), "Exec=" + exec);
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        // The external check runs only when the validator is installed; without it, only the byte
        // comparison above applies.
        if (!validator.isEmpty()) {
            const QString file = dir_.filePath(QStringLiteral("check.desktop"));
            QVERIFY(WriteAll(file, entry));
            QProcess check;
            check.start(validator, {file});
            QVERIFY(check.waitForFinished(10000));
            // On failure the validator's output is printed as the reason.
            QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
        }
    }

    // The entry, as GLib's desktop-entry loader reads it, starts the program
    // at that very path (desktop-file-validate accepts it above).
    void glibStartsTheProgramWhereverItLies_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("space") << "My Apps";
        // Folder names that shells or Exec parsing would treat specially: quotes, $, backquote,
        // backslash, a tab and Cyrillic letters.
        QTest::newRow("dollar, quotes, backquote") << "$HOME \"x` 'y'";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("tab") << "a\tb";
        QTest::newRow("cyrillic") << "Ночь";
    }
    void glibStartsTheProgramWhereverItLies() {
        QFETCH(QString, folder);
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty()) {
            QSKIP("gio (libglib2.0-bin) is not installed");
        }
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkdir(folder));
        const QString program = root.filePath(folder + QStringLiteral("/noctiva"));
        const QString marker = root.filePath(QStringLiteral("started"));
        // The script writes $0, the path it was started by, into the marker file. Comparing the
        // marker with the program path proves gio launched exactly this file.
        QVERIFY(WriteAll(program, "#!/bin/sh\nprintf '%s' \"$0\" > \"$NOCTIVA_MARKER\"\n"));
        // Owner-only execute permission is enough for gio to start the script as the current user.
        QVERIFY(
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString entry = root.filePath(QStringLiteral("noctiva.desktop"));
        QVERIFY(WriteAll(entry, Autostart::MakeEntry(kMenuEntry, program)));

        QProcess launch;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NOCTIVA_MARKER"), marker);
        launch.setProcessEnvironment(env);
        launch.start(gio, {QStringLiteral("launch"), entry});
        QVERIFY(launch.waitForFinished(10000));
        QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
        // gio may return before the started script has written the marker, so the check is retried
        // for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && !ReadAll(marker).isEmpty(), 5000);
        QCOMPARE(QFile::decodeName(ReadAll(marker)), program);
    }

    // A path that no entry can carry is refused with a reason in Russian,
    // shown as one plain line, and nothing is written.
    void pathAnEntryCannotCarryIsRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("percent") << "/opt/100%/noctiva"
                                 << "знак «%»";
        // A newline would let a path add its own key line, such as a second Exec, to the entry.
        QTest::newRow("new line adding a key") << "/tmp/x\nExec=rm -rf ~"
                                               << "управляющие символы";
        QTest::newRow("carriage return") << "/a\rb"
                                         << "управляющие символы";
        QTest::newRow("escape") << "/opt/\x1b[2Jx/noctiva"
                                << "управляющие символы";
        QTest::newRow("delete") << "/opt/x\x7f/noctiva"
                                << "управляющие символы";
        // U+009B is a C1 control, so it is refused just like the C0 controls, ESC and DEL.
        QTest::newRow("C1 control") << "/opt/x\u009b/noctiva"
                                    << "управляющие символы";
        // Builds the path from bytes that are not valid UTF-8, which an entry cannot hold.
        QTest::newRow("not UTF-8") << QFile::decodeName("/opt/\xff\xfe/noctiva") << "UTF-8";
        // An empty path is refused too, with its own reason.
        QTest::newRow("empty") << QString() << "путь к программе";
    }
    void pathAnEntryCannotCarryIsRefused() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QVERIFY(Autostart::MakeEntry(kMenuEntry, path).isEmpty());
        const QString problem = Autostart::PathProblem(path);
        QVERIFY2(problem.contains(reason), qPrintable(problem));
        // The reason must be one plain line: no C0 control, no DEL and no C1 control (0x7F–0x9F)
        // may appear in it.
        for (const QChar c : problem) {
            QVERIFY2(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() > 0x9f),
                     qPrintable(problem));
        }
        Autostart autostart(folder(), source(), path);
        QVERIFY(!autostart.enable());
        // enable() reports the same text PathProblem gives and writes no file.
        QCOMPARE(autostart.lastError(), problem);
        QVERIFY(!QFile::exists(autostart.entryPath()));
        QVERIFY(!autostart.isEnabled());
    }

    void menuEntryWithoutItsGroupIsRefused() {
        // Without a [Desktop Entry] group header, MakeEntry returns an empty result.
        QVERIFY(Autostart::MakeEntry("Name=no group\nExec=x\n", "/usr/bin/noctiva").isEmpty());
    }

    void hiddenEntryIsOff() {
        QVERIFY(QDir().mkpath(folder()));
        Autostart autostart(folder(), source(), QStringLiteral("/usr/bin/noctiva"));
        // An existing entry marked Hidden=true counts as off. enable() then overwrites it without
        // the Hidden key.
        QVERIFY(WriteAll(autostart.entryPath(), "[Desktop Entry]\nExec=noctiva\nHidden=true\n"));
        QVERIFY(!autostart.isEnabled());
        QVERIFY(autostart.enable());
        QVERIFY(!ReadAll(autostart.entryPath()).contains("Hidden"));
        QVERIFY(autostart.isEnabled());
    }

    void missingMenuEntryIsReported() {
        Autostart autostart(folder(), dir_.filePath(QStringLiteral("none.desktop")),
                            QStringLiteral("/usr/bin/noctiva"));
        QVERIFY(!autostart.enable());
        QVERIFY(autostart.lastError().contains(QStringLiteral("Не найден ярлык программы")));
        QVERIFY(!autostart.isEnabled());
    }

    void folderThatCannotBeMadeIsReported() {
        // A regular file where the folder should be: not even root can write there.
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("config"))));
        // mkpath cannot make a folder where a regular file already stands. The reason must name
        // both the autostart folder and its path.
        QVERIFY(WriteAll(folder(), "not a folder"));
        Autostart autostart(folder(), source(), QStringLiteral("/usr/bin/noctiva"));
        QVERIFY(!autostart.enable());
        QVERIFY2(autostart.lastError().contains(QStringLiteral("папку автозагрузки")) &&
                     autostart.lastError().contains(folder()),
                 qPrintable(autostart.lastError()));
        QVERIFY(!autostart.isEnabled());
        // The failed enable() leaves the blocking file unchanged.
        QCOMPARE(ReadAll(folder()), QByteArray("not a folder"));
        // Asked to succeed afterwards, the reason is cleared.
        QVERIFY(autostart.disable());
        QVERIFY(autostart.lastError().isEmpty());
    }

    void readOnlyFolderIsReported() {
        // Root ignores permission bits, so this case is run again as an unprivileged user. An
        // empty status means that run could not be arranged.
        if (::geteuid() == 0) {
            // Permissions do not stop root: run this case again as "nobody".
            const std::optional<int> status =
                noctiva::testing::RunAsNobody(QStringLiteral("readOnlyFolderIsReported"));
            if (!status) {
                QSKIP("cannot run as an unprivileged user here");
            }
            QCOMPARE(*status, 0);
            return;
        }
        QVERIFY(QDir().mkpath(folder()));
        Autostart autostart(folder(), source(), QStringLiteral("/usr/bin/noctiva"));
        QVERIFY(autostart.enable());
        // Removing write permission from the folder blocks both deleting and creating entries in
        // it.
        QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
        // Gives write permission back if a check below fails, so QTemporaryDir can still delete
        // the tree.
        auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        // Some file systems or users ignore permission bits; a successful test write shows that
        // and skips the case.
        QFile probe(folder() + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("permissions do not stop this user");
        }
        QVERIFY(!autostart.disable());
        QVERIFY2(autostart.lastError().contains(QStringLiteral("Не удалось удалить")),
                 qPrintable(autostart.lastError()));
        // A failed disable() must leave isEnabled() true, because the file is still there.
        QVERIFY(autostart.isEnabled());  // still there, as the check mark must show

        // From here permissions are restored by hand, so the guard is dropped.
        restore.dismiss();
        QVERIFY(QFile::setPermissions(folder(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(autostart.disable());
        QVERIFY(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
        // With the folder read-only and no entry inside, enable() must fail to create the file and
        // report it.
        QVERIFY(!autostart.enable());
        QVERIFY2(autostart.lastError().contains(QStringLiteral("Не удалось записать")),
                 qPrintable(autostart.lastError()));
        QVERIFY(!autostart.isEnabled());
        // Gives write permission back so the temporary tree can be removed.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(AutostartTest)
#include "AutostartTest.moc"
