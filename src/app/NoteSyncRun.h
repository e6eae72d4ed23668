#pragma once
// One sync of the notes, run by the command-line program in a process of
// its own (`noctiva-moon --json sync --password-stdin`): the window never
// loads the network, and a hang or crash of the sync cannot take it along.
// The password goes over the helper's standard input, never its arguments
// or environment. The helper writes the notes into the shared settings file;
// the window's store reads the changed file again.

#include <QDate>
#include <QObject>
#include <QProcess>
#include <QString>

#include <optional>
#include <vector>

class QTimer;

namespace noctiva::app {

// A date whose note holds both texts after a sync (or got one side back).
struct SyncConflict {
    QDate date;
    QString kind;                   // "both_changed", "deleted_here_changed_there", …
    std::optional<QString> here;    // the note here before the sync
    std::optional<QString> server;  // the server's before the sync
    std::optional<QString> note;    // the note here as the sync left it
};

struct SyncOutcome {
    bool ok = false;
    QString error;  // in Russian
    int sent = 0, deletedOnServer = 0, received = 0, pending = 0;
    std::vector<SyncConflict> conflicts;
};

// The report the helper prints; nothing when the text is not one.
std::optional<SyncOutcome> ParseSyncReport(const QByteArray& json);

// The command-line program beside the window's program, else on the PATH;
// "" when there is none.
QString NoteSyncHelper();

class NoteSyncRun : public QObject {
    Q_OBJECT
  public:
    NoteSyncRun(QString helper, QObject* parent = nullptr);

    // Starts a sync with the account saved in the settings file; ignored
    // while one runs. finished() tells the end, always.
    void start(const QString& password);
    bool running() const { return process_ != nullptr; }
    // A sync that takes longer than this is stopped (each request of the
    // helper has its own shorter timeout).
    void setTimeLimit(int ms) { limitMs_ = ms; }

  signals:
    void finished(const noctiva::app::SyncOutcome& outcome);

  private:
    void done(int exitCode, QProcess::ExitStatus status);

    QString helper_;
    QProcess* process_ = nullptr;
    QTimer* limit_ = nullptr;
    int limitMs_ = 5 * 60 * 1000;
    bool timedOut_ = false;
};

}  // namespace noctiva::app
