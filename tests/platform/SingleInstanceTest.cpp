/*
 * Tests SingleInstance from outside, the lock-and-socket guard that keeps a second copy of the
 * program from running. Each test first builds the folder, lock file or socket state that an
 * earlier run might leave behind. It then checks what tryAcquire, isListening, message and the
 * activateRequested signal report. A copy that acquires listens on a socket in the folder, next to
 * a lock file named after the socket with ".lock" appended. A later copy with the same name and
 * folder fails tryAcquire and knocks, and the first copy reports that knock as activateRequested.
 * Most tests share the private folder dir_ and take a fresh name from uniqueName, and main also
 * serves as the child process that one test starts and lets die while it holds the name.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

using noctiva::platform::SingleInstance;

namespace {

// This flag makes main run as the crashing child instead of the test suite.
// killedInstanceDoesNotBlock passes it with a name and a folder, which is why main checks for argc
// == 4.
const char* const kCrashHolder = "--hold-and-crash";

// A name holds the pid and a counter kept per process. For example, the third call in pid 4321
// gives noctiva-test-4321-3, so tests that share folder_ never meet each other's lock or socket.
QString uniqueName() {
    static int counter = 0;
    return QStringLiteral("noctiva-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

// Gives nullopt for an unset variable and the value otherwise, so SetEnv can tell an unset
// variable apart from one set to an empty string.
std::optional<QByteArray> Env(const char* name) {
    return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
}

// Puts back a value read by Env. An empty optional unsets the variable instead of setting it to an
// empty string.
void SetEnv(const char* name, const std::optional<QByteArray>& value) {
    if (value) {
        qputenv(name, *value);
    } else {
        qunsetenv(name);
    }
}

// Gives the permission bits of the path itself, including setuid, setgid and sticky (masked by
// 07777). Because it uses lstat, a link is not followed. It gives 0 when nothing is at the path.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The path is cut to one byte short of sun_path, so the last byte of the zero-filled address stays
// as its terminator.
sockaddr_un addressOf(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, native.constData(),
                std::min<size_t>(native.size(), sizeof(addr.sun_path) - 1));
    return addr;
}

// What a crashed process leaves behind: a bound socket inode nobody listens on.
bool makeDeadSocket(const QString& path) {
    // bind creates the socket file on disk. Closing the descriptor without listen leaves that file
    // with nothing behind it, so a connect to it is refused.
    const sockaddr_un addr = addressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    // This is true only if bind worked, and bind fails when something already exists at the path.
    const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

// A caller of the socket at path: its descriptor, or -1.
int connectTo(const QString& path) {
    const sockaddr_un addr = addressOf(path);
    // SOCK_CLOEXEC keeps these descriptors out of any process the tests start.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A failed socket() already gives -1 and is returned as it is; only a failed connect has a
    // descriptor to close.
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// A QtTest fixture in which each private slot is a test and each _data slot feeds rows to the test
// of the same name. dir_ lasts for the whole run, so files one test leaves in folder_ are still
// there for the next; uniqueName keeps them apart.
class SingleInstanceTest : public QObject {
    Q_OBJECT

    // The folder of the instances of most tests (private, as QTemporaryDir makes it).
    QTemporaryDir dir_;
    // This must be declared after dir_, because members are built in declaration order; otherwise
    // it would read the path of a folder not yet made.
    QString folder_ = dir_.path();

    // Gives the socket path for a name in folder_. The tests put the lock file next to it with
    // ".lock" appended.
    QString socketPath(const QString& name) const { return QDir(folder_).filePath(name); }

  private slots:
    // Every test that uses folder_ depends on this folder having been made.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // DefaultName holds the real uid, so copies run by different users get different names. A
    // default-built instance takes this name.
    void defaultNameHoldsUserId() {
        QCOMPARE(SingleInstance::DefaultName(), QStringLiteral("noctiva-%1").arg(::getuid()));
        QCOMPARE(SingleInstance().name(), SingleInstance::DefaultName());
    }

    // The lock and the socket live in the runtime folder when it is the
    // user's own, else in a folder of the user's own in the temporary folder.
    void defaultFolderIsPrivate_data() {
        QTest::addColumn<QString>("runtime");  // "" unset, "missing", or a mode for a folder
        QTest::addColumn<bool>("used");
        // This is the only row whose runtime folder is used: it exists, its path is absolute and
        // its mode is 0700. Each row below breaks at least one of these.
        QTest::newRow("runtime folder 0700") << QStringLiteral("0700") << true;
        QTest::newRow("unset") << QString() << false;
        QTest::newRow("missing") << QStringLiteral("missing") << false;
        QTest::newRow("relative") << QStringLiteral("relative") << false;
        QTest::newRow("group-writable") << QStringLiteral("0770") << false;
        QTest::newRow("world-writable") << QStringLiteral("1777") << false;
    }

    void defaultFolderIsPrivate() {
        QFETCH(QString, runtime);
        QFETCH(bool, used);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // TMPDIR is pointed at a new folder inside tmp, so the fallback is made there and never in
        // the real temporary folder.
        const QString tmpDir = tmp.filePath(QStringLiteral("tmp"));
        const QString runDir = tmp.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkdir(tmpDir));
        // 01777 makes the parent a sticky, world-writable folder like a shared temporary folder,
        // so only the fallback's own mode can make it private.
        QVERIFY(::chmod(QFile::encodeName(tmpDir).constData(), 01777) == 0);
        const std::optional<QByteArray> oldRuntime = Env("XDG_RUNTIME_DIR");
        const std::optional<QByteArray> oldTmp = Env("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmpDir));
        if (runtime.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else if (runtime == QLatin1String("missing")) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runDir));
        } else if (runtime == QLatin1String("relative")) {
            qputenv("XDG_RUNTIME_DIR", "run");
        } else {
            QVERIFY(QDir().mkdir(runDir));
            // toUInt with base 8 reads the row as octal; for example, "0770" becomes 0770, which
            // is 504 in decimal.
            QVERIFY(::chmod(QFile::encodeName(runDir).constData(), runtime.toUInt(nullptr, 8)) ==
                    0);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runDir));
        }
        const QString folder = SingleInstance::DefaultFolder();
        // The variables are restored before the first QCOMPARE, because a failed check returns
        // from the test and would leave them changed for the tests that follow.
        SetEnv("XDG_RUNTIME_DIR", oldRuntime);
        SetEnv("TMPDIR", oldTmp);

        // The expected fallback is a folder per uid inside TMPDIR; for example, uid 1000 gives
        // tmp/noctiva-1000.
        const QString fallback =
            QDir(tmpDir).filePath(QStringLiteral("noctiva-%1").arg(::getuid()));
        QCOMPARE(folder, used ? runDir : fallback);

        // The fallback is made private on first use, and then holds the instance.
        SingleInstance instance(QStringLiteral("noctiva-x"), folder);
        QVERIFY(instance.tryAcquire());
        QVERIFY2(instance.message().isEmpty(), qPrintable(instance.message()));
        QVERIFY(instance.isListening());
        // The socket must lie directly inside the chosen folder.
        QVERIFY(instance.socketPath().startsWith(folder + QLatin1Char('/')));
        if (!used) {
            // After tryAcquire the fallback must exist with a mode of exactly 0700.
            QCOMPARE(modeOf(fallback), mode_t(0700));
        }
    }

    // fit says whether CheckPrivateFolder accepts the folder. A missing folder is accepted and
    // made. Own folders pass unless the group or others may write (0755 passes, 0720 and 0702
    // fail). A link, a plain file or another owner's folder fails.
    void folderMustBePrivate_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fit");
        QTest::newRow("missing: made 0700") << QStringLiteral("missing") << true;
        QTest::newRow("own 0700") << QStringLiteral("0700") << true;
        QTest::newRow("own 0755") << QStringLiteral("0755") << true;
        QTest::newRow("own 0720") << QStringLiteral("0720") << false;
        QTest::newRow("own 0702") << QStringLiteral("0702") << false;
        QTest::newRow("own 1777") << QStringLiteral("1777") << false;
        QTest::newRow("link to an own 0700 folder") << QStringLiteral("link") << false;
        QTest::newRow("plain file") << QStringLiteral("file") << false;
        QTest::newRow("another user's 0700") << QStringLiteral("foreign") << false;
    }

    void folderMustBePrivate() {
        QFETCH(QString, kind);
        QFETCH(bool, fit);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString path = tmp.filePath(QStringLiteral("instance"));
        const QByteArray native = QFile::encodeName(path);
        // The link points at a folder that would pass on its own, so only the link itself makes
        // this row fail.
        if (kind == QLatin1String("link")) {
            const QString real = tmp.filePath(QStringLiteral("real"));
            QVERIFY(QDir().mkdir(real));
            QVERIFY(::chmod(QFile::encodeName(real).constData(), 0700) == 0);
            QVERIFY(QFile::link(real, path));
        } else if (kind == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("foreign")) {
            // Only root can give a folder to another owner, so the row is skipped for anyone else.
            if (::geteuid() != 0) {
                QSKIP("only root can give a folder to another user");
            }
            QVERIFY(QDir().mkdir(path));
            QVERIFY(::chmod(native.constData(), 0700) == 0);
            // 65534 is used only as a uid and gid that differ from the test's own, which is root
            // here.
            QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
        } else if (kind != QLatin1String("missing")) {
            // Each remaining row is an octal mode for a folder the test owns.
            QVERIFY(QDir().mkdir(path));
            QVERIFY(::chmod(native.constData(), kind.toUInt(nullptr, 8)) == 0);
        }

        // With true as the second argument, the missing row expects the folder to be created,
        // which the mode check below confirms.
        const QString problem = SingleInstance::CheckPrivateFolder(path, true);
        QCOMPARE(problem.isEmpty(), fit);
        if (kind == QLatin1String("missing")) {
            QCOMPARE(modeOf(path), mode_t(0700));
        }
        if (fit) {
            return;
        }
        // The message must name the folder that failed.
        QVERIFY(problem.contains(path));
        // Such a folder is not used at all: the copy runs, without the
        // one-copy check, and puts nothing into it.
        const QStringList before =
            QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
        // For the file row, both listings are empty, because a file has no entries.
        SingleInstance instance(QStringLiteral("noctiva-x"), path);
        // An unfit folder must never keep the copy from starting: tryAcquire still succeeds, but
        // the copy does not listen and says so in message.
        QVERIFY(instance.tryAcquire());
        QVERIFY(!instance.isListening());
        QVERIFY(instance.message().contains(QLatin1String("without the one-copy check")));
        QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
    }

    // Whatever a lock file holds, it counts only while a live process holds
    // its lock: one that nobody holds is taken over.
    void lockNobodyHoldsIsTakenOver_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock\n");
        // Text shaped like a pid and a name counts for nothing. The dead and live rows show that
        // only a held lock decides.
        QTest::newRow("a dead process") << QByteArray("999999999\nnoctiva\nhost\n");
        // getppid names a live process, yet the file is still taken over, since nobody holds its
        // lock.
        QTest::newRow("a live process") << QByteArray::number(::getppid()) + "\nnoctiva\n";
    }

    void lockNobodyHoldsIsTakenOver() {
        QFETCH(QByteArray, content);
        const QString name = uniqueName();
        // The file is written and closed without flock, so nobody holds its lock.
        QFile lock(socketPath(name) + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QCOMPARE(lock.write(content), content.size());
        lock.close();

        SingleInstance instance(name, folder_);
        // The spy is made before tryAcquire so that it cannot miss the later knock.
        QSignalSpy activated(&instance, &SingleInstance::activateRequested);
        QVERIFY(instance.tryAcquire());
        QVERIFY(instance.message().isEmpty());
        QVERIFY(instance.isListening());

        SingleInstance second(name, folder_);
        QVERIFY(!second.tryAcquire());
        QVERIFY(second.message().startsWith(QLatin1String("another copy is already running")));
        // The knock from second reaches the copy that took the lock over, which shows that copy
        // really listens.
        QVERIFY(activated.wait(3000));
    }

    // A holder of the lock that never answers (not a copy of the program, or
    // one stuck before it listens) keeps no start from running: after the
    // wait for an answer the new copy runs with a warning naming the lock,
    // and listens, so that the next start comes to it.
    void heldLockWithoutAnswerDelaysButDoesNotBlock() {
        const QString name = uniqueName();
        const QByteArray lockPath = QFile::encodeName(socketPath(name) + QStringLiteral(".lock"));
        // The test itself takes the lock but opens no socket, so the lock is held while nothing
        // answers.
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QVERIFY(::flock(fd, LOCK_EX | LOCK_NB) == 0);
        SingleInstance instance(name, folder_);
        QSignalSpy activated(&instance, &SingleInstance::activateRequested);
        QElapsedTimer waited;
        waited.start();
        const bool acquired = instance.tryAcquire();
        const qint64 ms = waited.elapsed();
        QVERIFY(acquired);
        // tryAcquire is expected to wait at least 1.9 s for an answer and to return within 5 s.
        QVERIFY2(ms >= 1900 && ms < 5000, qPrintable(QString::number(ms)));
        QVERIFY(instance.isListening());
        QVERIFY2(instance.message().contains(QLatin1String("does not answer; starting anyway")) &&
                     instance.message().contains(QFile::decodeName(lockPath)),
                 qPrintable(instance.message()));

        // The new copy owns the socket even though the test's descriptor still holds the lock, so
        // a later start knocks on it instead of waiting again.
        SingleInstance next(name, folder_);
        QVERIFY(!next.tryAcquire());
        // fd is closed only after this, so the lock stays held through every check.
        QVERIFY(activated.wait(3000));
        ::close(fd);
    }

    void secondStartKnocksAndGivesWay() {
        const QString name = uniqueName();
        SingleInstance first(name, folder_);
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        QVERIFY(first.tryAcquire());
        QVERIFY(first.isListening());
        QVERIFY(first.tryAcquire());  // asking again changes nothing
        // Only the user may knock.
        QCOMPARE(modeOf(socketPath(name)) & 077, mode_t(0));

        SingleInstance second(name, folder_);
        QVERIFY(!second.tryAcquire());
        // A copy that gives way does not listen.
        QVERIFY(!second.isListening());
        QVERIFY(activated.wait(3000));
        // Each knock must raise exactly one signal.
        QCOMPARE(activated.count(), 1);

        SingleInstance third(name, folder_);
        QVERIFY(!third.tryAcquire());
        // QTRY polls while it runs the event loop, because the count rises only when the first
        // copy handles the knock.
        QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 2, 3000);
    }

    void endedInstanceFreesTheName() {
        const QString name = uniqueName();
        {
            // Leaving the block destroys first, which must free the lock and the socket so that
            // next acquires at once.
            SingleInstance first(name, folder_);
            QVERIFY(first.tryAcquire());
        }
        SingleInstance next(name, folder_);
        QVERIFY(next.tryAcquire());
        QVERIFY(next.isListening());
    }

    void foreignMessageIsIgnored() {
        const QString name = uniqueName();
        SingleInstance first(name, folder_);
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        QVERIFY(first.tryAcquire());

        // Each of these variations on the word activate must not count as a knock: other text, a
        // cut-off word, extra bytes after it, 4096 bytes without a newline, and a leading empty
        // line.
        const QByteArray messages[] = {"hello, world\n", "activat", "activateX\n",
                                       QByteArray(4096, 'a'), "\nactivate\n"};
        for (const QByteArray& message : messages) {
            const int fd = connectTo(socketPath(name));
            QVERIFY(fd >= 0);
            // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE and ending the test.
            // The whole message must go out in one call.
            QCOMPARE(::send(fd, message.constData(), message.size(), MSG_NOSIGNAL),
                     ssize_t(message.size()));
            ::close(fd);
        }
        // A caller that says nothing, or half a knock, and stays keeps
        // nobody else from being heard.
        const int silent = connectTo(socketPath(name));
        const int halfway = connectTo(socketPath(name));
        QVERIFY(silent >= 0 && halfway >= 0);
        // Sends five bytes of a knock and leaves them unfinished, with the connection kept open.
        QCOMPARE(::send(halfway, "activ", 5, MSG_NOSIGNAL), ssize_t(5));
        // qWait runs the event loop, so the first copy can read everything above before the count
        // is checked.
        QTest::qWait(300);
        QCOMPARE(activated.count(), 0);

        SingleInstance second(name, folder_);
        QVERIFY(!second.tryAcquire());
        QVERIFY(activated.wait(3000));
        // The extra wait would reveal any late second signal caused by the earlier callers.
        QTest::qWait(100);
        QCOMPARE(activated.count(), 1);
        ::close(silent);
        ::close(halfway);
    }

    void leftoverSocketFileDoesNotBlock_data() {
        QTest::addColumn<bool>("realSocket");
        QTest::newRow("plain file") << false;
        // This row uses a socket file left by bind with no listener, as makeDeadSocket makes it.
        QTest::newRow("unbound socket") << true;
    }

    void leftoverSocketFileDoesNotBlock() {
        QFETCH(bool, realSocket);
        const QString name = uniqueName();
        const QString path = socketPath(name);
        if (realSocket) {
            QVERIFY(makeDeadSocket(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFileInfo::exists(path));

        SingleInstance instance(name, folder_);
        QVERIFY(instance.tryAcquire());
        QVERIFY(instance.isListening());
    }

    void killedInstanceDoesNotBlock() {
        const QString name = uniqueName();
        QProcess holder;
        // Starts this same test binary as a child. With kCrashHolder it takes the name in folder_
        // and then kills itself, so no destructor removes its files.
        holder.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kCrashHolder), name, folder_});
        QVERIFY(holder.waitForFinished(10000));
        // The child is ended by a signal, which QProcess reports as a crash exit.
        QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
        // "ready" shows the child had acquired the name before it died; if it had failed, it would
        // have exited with 2 and printed nothing.
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("ready\n"));
        // The socket file the dead child left behind must still be there.
        QVERIFY(QFileInfo::exists(socketPath(name)));  // left behind

        SingleInstance instance(name, folder_);
        QSignalSpy activated(&instance, &SingleInstance::activateRequested);
        QVERIFY(instance.tryAcquire());
        QVERIFY(instance.isListening());

        SingleInstance second(name, folder_);
        QVERIFY(!second.tryAcquire());
        QVERIFY(activated.wait(3000));
    }
};

int main(int argc, char** argv) {
    // argc of 4 means the program, the flag, a name and a folder.
    if (argc == 4 && std::strcmp(argv[1], kCrashHolder) == 0) {
        // Child of killedInstanceDoesNotBlock: take the name, then die hard.
        QCoreApplication app(argc, argv);
        SingleInstance instance(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        // Exit code 2 marks a failed acquire, which the parent sees as a normal exit, not a crash.
        if (!instance.tryAcquire()) {
            return 2;
        }
        // The flush is needed because SIGKILL ends the process without flushing stdio, and the
        // parent expects exactly "ready" and a newline.
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        // SIGKILL cannot be caught, so no shutdown code runs.
        std::raise(SIGKILL);
        return 3;
    }
    QCoreApplication app(argc, argv);
    // Without the flag, the binary runs the test suite.
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SingleInstanceTest.moc"
