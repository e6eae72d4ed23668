#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace noctiva::platform {

// One running copy per login session. The first copy holds a lock on a file
// and listens on a local socket, both in a folder private to the user; a
// later start finds the lock held, knocks on the socket so that the first
// copy brings its window forward, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The socket is folder/name and its lock folder/name.lock. An empty name
    // stands for DefaultName(), an empty folder for DefaultFolder().
    explicit SingleInstance(QString name = {}, QString folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "noctiva-<uid>", with "-<session id>" when the login manager gives one.
    static QString DefaultName();
    // The user's runtime folder when it is one of the user's own that nobody
    // else may write into; otherwise "noctiva-<uid>" in the temporary folder.
    static QString DefaultFolder();
    // Empty when path is a folder private to the user: a real directory (not
    // a link) owned by the user that neither group nor others may write
    // into. With create, a missing folder is made with mode 0700 first.
    // Otherwise the reason, in plain words.
    static QString CheckPrivateFolder(const QString& path, bool create);

    // True when this copy is to run: it holds the lock and listens; or the
    // one-copy check could not be made safely; or whatever holds the lock did
    // not answer within about two seconds, and this copy listens in its place
    // (message() says which). False when another copy runs; it was asked to
    // come forward and the caller ends at once, saying message().
    bool tryAcquire();

    QString name() const { return name_; }
    QString folder() const { return folder_; }
    QString socketPath() const;
    bool isListening() const;
    // After tryAcquire(): why another copy is taken to run, or why this copy
    // runs without the full one-copy check; empty when it runs with it.
    QString message() const { return message_; }

  signals:
    // A later start asked this copy to bring its window forward.
    void activateRequested();

  private:
    bool knock() const;
    void listen();
    void onNewConnection();

    QString name_;
    QString folder_;
    QString message_;
    // The listening Unix socket and its watch; -1 and null when not listening.
    int listenFd_ = -1;
    QSocketNotifier* listenWatch_ = nullptr;
    int lockFd_ = -1;
};

}  // namespace noctiva::platform
