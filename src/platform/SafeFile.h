#pragma once
// Replacing a file only by a complete, verified new version, and a bounded
// wait for the lock that guards it.

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <chrono>
#include <cstddef>

namespace noctiva::platform {

// The system calls through which a new file version reaches the disk. Tests
// put a layer in between that fails where a full disk or a broken device
// would.
class FileLayer {
  public:
    virtual ~FileLayer() = default;
    virtual ssize_t Write(int fd, const char* data, size_t size);
    virtual int Sync(int fd);
    virtual int Rename(const char* from, const char* to);

    // The real system calls.
    static FileLayer& System();
};

// Replaces the file at `path` with `bytes`: writes a temporary file beside
// it, checks every write, syncs it, verifies its size and content, renames it
// over the old file and syncs the folder. A symbolic link is followed and its
// target replaced. On any failure the old file stays exactly as it was, the
// temporary file is removed, and the reason (Russian, naming the file) is
// returned; an empty string means success.
QString ReplaceFileContents(const QString& path, const QByteArray& bytes,
                            FileLayer& layer = FileLayer::System());

// Removes temporary files that a writer killed in the middle left beside
// `path`: "<name>.tmp-XXXXXX" of ours and "<name>.XXXXXX" of earlier
// versions. Returns how many went.
int RemoveLeftoverTemporaries(const QString& path);

// An exclusive lock (flock) on "<path>.lock", held while the object lives;
// the file goes when the lock is let go, and its content means nothing. The wait
// is bounded: a lock held elsewhere, or a lock path that cannot be a lock (a
// folder, say), ends the wait with a reason instead of blocking the program.
class FileLock {
  public:
    static constexpr std::chrono::milliseconds kDefaultWait{2000};

    explicit FileLock(const QString& path, std::chrono::milliseconds wait = kDefaultWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return fd_ >= 0; }
    // Why the lock was not taken, in Russian; empty when it was.
    QString error() const { return error_; }

  private:
    QByteArray path_;
    int fd_ = -1;
    QString error_;
};

// The Russian reason for a failed file operation on `path`.
QString FileErrorText(int error, const QString& path);

}  // namespace noctiva::platform
