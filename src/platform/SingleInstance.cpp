#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QtDebug>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace noctiva::platform {

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr int kWaitMs = 1000;
// How long a later start keeps knocking on a copy that holds the lock but
// does not listen yet (it is between taking the lock and listening).
constexpr int kAnswerMs = 2000;

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The address of a socket file; none when the path does not fit.
std::optional<sockaddr_un> AddressOf(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || native.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, native.constData(), native.size());
    return address;
}

// One caller of the listening socket: its first bytes are read as they come,
// without blocking the window, and it is dropped as soon as they are
// "activate\n" (the caller is answered) or can no longer be.
class Caller : public QObject {
  public:
    Caller(int fd, QObject* parent) : QObject(parent), fd_(fd), watch_(fd, QSocketNotifier::Read) {}
    ~Caller() override {
        watch_.setEnabled(false);
        ::close(fd_);
    }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    // Reads what has come; true once the knock is complete. done() says
    // whether the caller is finished with, either way.
    bool Read() {
        while (!done_ && received_.size() < kActivate.size()) {
            char buffer[16];
            const ssize_t n =
                ::recv(fd_, buffer, kActivate.size() - received_.size(), MSG_DONTWAIT);
            if (n > 0) {
                received_.append(buffer, n);
                // Anything but the knock is not ours: dropped unread.
                done_ = !kActivate.startsWith(received_);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                // The caller hung up or failed before it had knocked; or
                // nothing more for now (EAGAIN), which leaves it waiting.
                done_ = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                return false;
            }
        }
        done_ = true;
        return received_ == kActivate;
    }
    bool done() const { return done_; }
    QSocketNotifier& watch() { return watch_; }

  private:
    int fd_;
    QSocketNotifier watch_;
    QByteArray received_;
    bool done_ = false;
};

}  // namespace

SingleInstance::SingleInstance(QString name, QString folder, QObject* parent)
    : QObject(parent),
      name_(name.isEmpty() ? DefaultName() : std::move(name)),
      folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)) {}

SingleInstance::~SingleInstance() {
    if (listenFd_ >= 0) {
        delete listenWatch_;
        ::close(listenFd_);
        // The socket file goes with the copy that listened on it.
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // releases the lock; the file stays (see tryAcquire)
    }
}

QString SingleInstance::DefaultName() {
    // One copy per login session: the session's id when the login manager
    // gives one.
    QString name = QStringLiteral("noctiva-%1").arg(static_cast<qulonglong>(::getuid()));
    const QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (!session.isEmpty()) {
        name += QLatin1Char('-') + session;
    }
    return name;
}

QString SingleInstance::DefaultFolder() {
    // The runtime folder is private to the user and emptied at logout. Without
    // one, a folder of our own in the temporary folder: the lock and the
    // socket never lie in the shared folder itself, where another user could
    // make them first and keep this user's copy from starting.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && CheckPrivateFolder(runtime, false).isEmpty()) {
        return QDir::cleanPath(runtime);
    }
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("noctiva-%1").arg(static_cast<qulonglong>(::getuid())));
}

QString SingleInstance::CheckPrivateFolder(const QString& path, bool create) {
    const QByteArray native = QFile::encodeName(path);
    if (create && ::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return QStringLiteral("cannot create %1: %2").arg(path, ErrnoText(errno));
    }
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        return QStringLiteral("cannot use %1: %2").arg(path, ErrnoText(errno));
    }
    if (!S_ISDIR(st.st_mode)) {
        return QStringLiteral("%1 is not a folder").arg(path);
    }
    if (st.st_uid != ::geteuid()) {
        return QStringLiteral("%1 belongs to another user (uid %2)")
            .arg(path)
            .arg(static_cast<qulonglong>(st.st_uid));
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return QStringLiteral("%1 can be written by other users (mode %2)")
            .arg(path)
            .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    }
    return {};
}

QString SingleInstance::socketPath() const {
    return QDir(folder_).filePath(name_);
}

bool SingleInstance::isListening() const {
    return listenFd_ >= 0;
}

bool SingleInstance::tryAcquire() {
    if (listenFd_ >= 0 || lockFd_ >= 0) {
        return true;
    }
    message_.clear();
    // A folder that others may write into, or that is not the user's, is not
    // used at all: whoever controls it could fake a running copy and keep
    // this one from starting, or read the knocks. The program then runs
    // without the one-copy check, since a program that never starts is worse
    // than two copies (the settings store guards its file on its own).
    if (const QString problem = CheckPrivateFolder(folder_, true); !problem.isEmpty()) {
        message_ = problem + QStringLiteral("; starting without the one-copy check");
        return true;
    }

    // The lock closes the gap between "nobody answers" and "listening" in
    // which two copies started together would both run. It is an flock() on
    // the file, and only that counts: the kernel drops it when its holder
    // ends in any way, SIGKILL included, so a lock that no live copy holds
    // is simply taken, whatever the file holds (nothing, as a copy killed
    // right after creating it leaves it; garbage; the id of a dead process or
    // of an unrelated one that reuses it). The file is never removed, so that
    // two copies can never lock two different files of the same name. The
    // lock file of earlier versions is taken the same way (they held an
    // flock() on it too).
    const QByteArray lockPath = QFile::encodeName(socketPath() + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int lockError = locked ? 0 : errno;
    if (locked) {
        lockFd_ = fd;
        // The holder's process id, for people who look; nothing reads it.
        const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.constData(), pid.size(), 0);
        }
    } else {
        if (fd >= 0) {
            ::close(fd);
        }
        if (lockError == EWOULDBLOCK) {
            // A live copy holds it; it may not listen yet if it has just started.
            const QDeadlineTimer deadline(kAnswerMs);
            bool answered = knock();
            while (!answered && !deadline.hasExpired()) {
                QThread::msleep(50);
                answered = knock();
            }
            if (answered) {
                message_ = QStringLiteral(
                    "another copy is already running; its window was asked to come forward");
                return false;
            }
            // Whatever holds the lock does not listen: some other process of
            // this user, or a copy stuck before its window. Waiting longer
            // would not help, and a program that never starts is worse than
            // two copies; this one listens, so later starts come to it.
            message_ = QStringLiteral(
                           "the one-copy lock %1 is held by a process that does not answer; "
                           "starting anyway")
                           .arg(QFile::decodeName(lockPath));
        } else {
            // No lock to be had (a file system without flock()): the socket
            // is all there is to go by.
            if (knock()) {
                message_ = QStringLiteral(
                    "another copy is already running; its window was asked to come forward");
                return false;
            }
            message_ = QStringLiteral("cannot lock %1: %2; starting without a full one-copy check")
                           .arg(QFile::decodeName(lockPath), ErrnoText(lockError));
        }
    }
    listen();
    return true;
}

void SingleInstance::listen() {
    const QString path = socketPath();
    const QByteArray native = QFile::encodeName(path);
    const std::optional<sockaddr_un> address = AddressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A socket file left by a crashed copy would make bind() fail. The
    // socket is the user's alone (its mode before it is bound is the mode of
    // its file); the folder is the user's own anyway.
    const bool listening =
        address && fd >= 0 && (::unlink(native.constData()) == 0 || errno == ENOENT) &&
        ::fchmod(fd, S_IRWXU) == 0 &&
        ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un)) == 0 &&
        ::chmod(native.constData(), S_IRWXU) == 0 && ::listen(fd, 50) == 0;
    if (!listening) {
        // Run anyway: a program that never starts is worse than two copies.
        const QString reason = address ? ErrnoText(errno) : QStringLiteral("path too long");
        qWarning("noctiva: cannot listen on %s: %s", native.constData(), qUtf8Printable(reason));
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    listenFd_ = fd;
    listenWatch_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listenWatch_, &QSocketNotifier::activated, this, &SingleInstance::onNewConnection);
}

bool SingleInstance::knock() const {
    const std::optional<sockaddr_un> address = AddressOf(socketPath());
    if (!address) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // A copy whose queue of callers is full keeps connect() and send()
    // waiting, at most this long.
    const timeval wait{kWaitMs / 1000, (kWaitMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    int connected;
    do {
        connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un));
    } while (connected != 0 && errno == EINTR);
    if (connected == 0) {
        [[maybe_unused]] const ssize_t n =
            ::send(fd, kActivate.constData(), kActivate.size(), MSG_NOSIGNAL);
    }
    ::close(fd);
    return connected == 0;
}

void SingleInstance::onNewConnection() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;  // none waiting (EAGAIN), or out of descriptors for now
        }
        auto* caller = new Caller(fd, this);
        auto check = [this, caller] {
            const bool knocked = caller->Read();
            if (caller->done()) {
                caller->watch().setEnabled(false);
                caller->deleteLater();
            }
            if (knocked) {
                emit activateRequested();
            }
        };
        connect(&caller->watch(), &QSocketNotifier::activated, caller, check);
        check();
    }
}

}  // namespace noctiva::platform
