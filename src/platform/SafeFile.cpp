/*
 * Replaces the settings file in one step: the bytes go to a temporary file beside the target
 * through a FileLayer, which is synced, read back, checked and then renamed over the target, after
 * which the folder is synced. FileLayer's write, sync and rename are the only calls routed through
 * the layer, so a caller can pass its own layer in their place. Each failure comes back as a
 * user-facing message from FileErrorText, and an empty string means success. FileLock serialises
 * writers with an exclusive flock on a ".lock" file beside the target. RemoveLeftoverTemporaries
 * clears the temporary files that interrupted writes leave behind.
 */
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace noctiva::platform {

ssize_t FileLayer::Write(int fd, const char* data, size_t size) {
    return ::write(fd, data, size);
}

int FileLayer::Sync(int fd) {
    return ::fsync(fd);
}

int FileLayer::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

// One shared instance that passes each call straight to the system.
FileLayer& FileLayer::System() {
    static FileLayer layer;
    return layer;
}

// Disk-full and quota errors share one message, and access errors share another; any other errno
// is shown with its strerror text.
QString FileErrorText(int error, const QString& path) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("недостаточно места на диске, файл настроек %1 не изменён")
                .arg(path);
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOTDIR:
        case EISDIR:
            return QStringLiteral("нет доступа к файлу настроек %1").arg(path);
        case EFBIG:
            return QStringLiteral("файл настроек %1 превысил допустимый размер, он не изменён")
                .arg(path);
        default:
            return QStringLiteral("ошибка записи файла настроек %1 (%2), он не изменён")
                .arg(path, QString::fromLocal8Bit(std::strerror(error)));
    }
}

namespace {

// The file a path names, through symbolic links, so that a link to the
// settings file stays a link.
QString targetOf(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // A dangling link has an empty canonical path, so the link's own path is used instead.
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty()) {
            return target;
        }
    }
    return path;
}

// Owns a descriptor and closes it on destruction unless close() already ran and set it to -1.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the close reported an error.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// Reads the file back and compares it with what was meant to be written.
bool sameContent(int fd, const QByteArray& bytes) {
    constexpr qsizetype kChunk = 1 << 20;
    // The buffer holds at most 1 MiB and at least one byte, so an empty expected content still
    // gets a buffer; 300 bytes of content get a 300-byte buffer.
    QByteArray buffer(std::min<qsizetype>(kChunk, std::max<qsizetype>(bytes.size(), 1)),
                      Qt::Uninitialized);
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const qsizetype want = std::min<qsizetype>(buffer.size(), bytes.size() - offset);
        const ssize_t got =
            ::pread(fd, buffer.data(), static_cast<size_t>(want), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A read of 0 before every byte has been checked means the file is shorter than intended.
        if (got <= 0 || std::memcmp(buffer.constData(), bytes.constData() + offset,
                                    static_cast<size_t>(got)) != 0) {
            return false;
        }
        offset += got;
    }
    char extra = 0;
    // A one-byte read at the expected end must find nothing, so the file has no extra bytes.
    return ::pread(fd, &extra, 1, static_cast<off_t>(bytes.size())) == 0;
}

}  // namespace

QString ReplaceFileContents(const QString& path, const QByteArray& bytes, FileLayer& layer) {
    const QString target = targetOf(path);
    const QByteArray targetName = QFile::encodeName(target);
    // mkostemp replaces the six X's, giving names such as "settings.ini.tmp-a1B2c3" that
    // RemoveLeftoverTemporaries recognises.
    QByteArray tempName = targetName + ".tmp-XXXXXX";

    // A new file gets 0600, while an existing one keeps its permission bits, including setuid,
    // setgid and sticky.
    mode_t mode = 0600;
    struct stat old {};
    if (::stat(targetName.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    }
    Descriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return FileErrorText(errno, path);
    }
    int error = 0;
    // Records the error, or EIO when errno was 0, and returns true so it can end an && chain;
    // because `bad` guards every later step, the first failure's error is the one reported.
    const auto failed = [&](int err) {
        error = err != 0 ? err : EIO;
        return true;
    };
    bool bad = ::fchmod(fd.get(), mode) != 0 && failed(errno);
    qsizetype written = 0;
    while (!bad && written < bytes.size()) {
        const ssize_t n = layer.Write(fd.get(), bytes.constData() + written,
                                      static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes without an error is treated as a full disk, so the loop cannot
        // spin forever.
        if (n <= 0) {
            bad = failed(n < 0 ? errno : ENOSPC);
        } else {
            written += n;
        }
    }
    if (!bad && layer.Sync(fd.get()) != 0) {
        bad = failed(errno);
    }
    struct stat made {};
    // The size check and the read-back catch a write that reported success but left different
    // content.
    if (!bad && (::fstat(fd.get(), &made) != 0 || made.st_size != bytes.size() ||
                 !sameContent(fd.get(), bytes))) {
        bad = failed(EIO);
    }
    if (fd.close() != 0 && !bad) {
        bad = failed(errno);
    }
    // The rename happens only after the data is synced, verified and closed, so the target holds
    // either the old content or the new.
    if (!bad && layer.Rename(tempName.constData(), targetName.constData()) != 0) {
        bad = failed(errno);
    }
    // On any failure the temporary file is removed and the target is left untouched.
    if (bad) {
        ::unlink(tempName.constData());
        return FileErrorText(error, path);
    }
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    // A failure to open or sync the folder is ignored, and the call still counts as a success.
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return {};
}

int RemoveLeftoverTemporaries(const QString& path) {
    const QFileInfo info(targetOf(path));
    const QString name = QRegularExpression::escape(info.fileName());
    // Matches both "name.tmp-" and "name." followed by exactly six letters or digits.
    static const QString kPattern = QStringLiteral("^%1\\.(tmp-)?[A-Za-z0-9]{6}$");
    const QRegularExpression leftover(kPattern.arg(name));
    int removed = 0;
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        // Only files that were actually removed are counted.
        if (leftover.match(entry).hasMatch() && QFile::remove(info.dir().filePath(entry))) {
            ++removed;
        }
    }
    return removed;
}

FileLock::FileLock(const QString& path, std::chrono::milliseconds wait)
    : path_(QFile::encodeName(targetOf(path) + QStringLiteral(".lock"))) {
    const QString lockPath = QFile::decodeName(path_);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // With O_NOFOLLOW a symlinked lock path fails with ELOOP and is reported as not a regular
        // file.
        const int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int err = errno;
            error_ =
                (err == EISDIR || err == ELOOP)
                    ? QStringLiteral("файл блокировки %1 не является обычным файлом; удалите его")
                          .arg(lockPath)
                    : FileErrorText(err, lockPath);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before us may have removed the file as it let go:
            // then this lock is on a file nobody else will look at.
            struct stat held {};
            struct stat named {};
            // The lock counts only if the locked descriptor and the path still name the same inode
            // on the same device; otherwise the loop opens the path again.
            if (::fstat(fd, &held) == 0 && ::stat(path_.constData(), &named) == 0 &&
                held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
                fd_ = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        // Anything other than contention or an interrupted call ends the attempt at once;
        // contention is retried every 10 ms until `wait` runs out.
        if (err != EWOULDBLOCK && err != EINTR) {
            error_ = FileErrorText(err, lockPath);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ =
                QStringLiteral("файл настроек занят другой программой (%1); попробуйте ещё раз")
                    .arg(lockPath);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        // Removed while still held, so that no stray lock file stays behind.
        ::unlink(path_.constData());
        ::close(fd_);
    }
}

}  // namespace noctiva::platform
