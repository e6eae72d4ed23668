#pragma once
// One two-way sync of the notes with a CalDAV collection. The engine works
// through signals on the thread it lives in and never waits: the window can
// move it to a worker thread (its notes and state files are written there)
// or run it where a command-line program has nothing else to do.

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "sync/Merge.h"
#include "sync/SyncState.h"

class QNetworkReply;

namespace noctiva::platform {
class SettingsStore;
}

namespace noctiva::sync {

class CalDavClient;

struct Account {
    // A calendar collection, or a principal or home URL from which a
    // collection named kCollectionName is found or created.
    QUrl url;
    QString user;
    QString password;
    // Plain http goes only to a loopback address unless this is set.
    bool allowPlainHttp = false;
    int timeoutMs = 30000;
};

// The collection the sync creates when the account has none of that name.
inline constexpr QLatin1String kCollectionSegment{"lunar-notes/"};
QString CollectionName();  // "Лунный календарь"

struct DateConflict {
    QDate date;
    ConflictKind kind;
    // The note here and the server's, as they were before the sync; nothing
    // for a side without one.
    std::optional<QString> here, server;
};

struct SyncReport {
    bool ok = false;
    QString error;                        // the first reason the sync did not complete, in Russian
    std::vector<DateConflict> conflicts;  // dates that now hold both texts, or came back
    int uploaded = 0;
    int deletedOnServer = 0;
    int received = 0;  // notes written or deleted here
    int pending = 0;   // changes here that wait for the next sync
    int requests = 0;
    // Dates on which more objects than the one synced hold a note (left
    // alone on the server).
    std::vector<QDate> extraObjects;
};

class SyncEngine : public QObject {
    Q_OBJECT
  public:
    // The notes are read from and written to `settings`; the state lives at
    // `statePath`.
    SyncEngine(platform::SettingsStore& settings, QString statePath, QObject* parent = nullptr);
    ~SyncEngine() override;

    // Starts a sync; finished() tells its end. A second start while one runs
    // is ignored.
    void start(const Account& account);
    bool running() const { return running_; }

  signals:
    void finished(const noctiva::sync::SyncReport& report);

  private:
    struct ServerOpItem {
        QDate date;
        ServerOp op;
        QString text;
    };

    void fail(const QString& why);
    void discover();
    void discoverPrincipal(const QString& principal);
    void findInHome(const QString& home);
    void createCollection(const QString& home);
    void listChanges();
    void listAll();
    void fetch(std::vector<QString> hrefs);
    void decide();
    void runServerOps();
    void serverOpDone(QNetworkReply* reply, const ServerOpItem& item, const QString& href,
                      const QByteArray& ics);
    void complete();
    QUrl urlOf(const QString& path) const;
    QString describe(QNetworkReply* reply) const;
    // Hands `reply` to `then` once it has finished, and frees it after.
    template <typename F>
    void whenDone(QNetworkReply* reply, F then);

    platform::SettingsStore& settings_;
    QString statePath_;
    CalDavClient* client_;
    Account account_;
    bool running_ = false;
    SyncState old_;
    SyncState now_;
    bool fullListing_ = false;
    bool keepOldToken_ = false;
    std::deque<ServerOpItem> ops_;
    int inFlight_ = 0;
    int requestsAtStart_ = 0;
    SyncReport report_;
};

}  // namespace noctiva::sync
