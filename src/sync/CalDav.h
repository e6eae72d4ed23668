#pragma once
// The WebDAV and CalDAV requests the sync needs, over Qt's network access,
// and the reading of their multistatus answers.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

class QNetworkReply;

namespace noctiva::sync {

// One <response> of a multistatus, with the properties of its successful
// propstat.
struct DavResponse {
    QString href;    // the path, percent-decoded
    int status = 0;  // the response's own status (404 for a removed member), else 200
    QString etag;
    QByteArray calendarData;
    bool collection = false;
    bool calendar = false;
    QStringList components;  // supported-calendar-component-set; empty: not told
    QString displayName;
    QString principal;  // current-user-principal
    QString home;       // calendar-home-set
    QString syncToken;
};

struct Multistatus {
    bool valid = false;
    std::vector<DavResponse> responses;
    QString syncToken;  // of a sync-collection report
};

Multistatus ParseMultistatus(const QByteArray& xml);

// The path of a URL or href as the sync keys objects by.
QString PathOf(const QUrl& url);

class CalDavClient : public QObject {
    Q_OBJECT
  public:
    explicit CalDavClient(QObject* parent = nullptr);

    void setCredentials(const QString& user, const QString& password);
    void setTimeout(int milliseconds) { timeout_ = milliseconds; }

    // Each returns the reply, owned by the client until deleteLater().
    QNetworkReply* propfind(const QUrl& url, int depth, const QByteArray& body);
    QNetworkReply* report(const QUrl& url, int depth, const QByteArray& body);
    QNetworkReply* mkcalendar(const QUrl& url, const QByteArray& body);
    // A conditional write: `etag` non-empty sends If-Match, empty sends
    // If-None-Match: * (the object must not exist yet).
    QNetworkReply* put(const QUrl& url, const QByteArray& ics, const QString& etag);
    QNetworkReply* remove(const QUrl& url, const QString& etag);

    int requests() const { return requests_; }

  private:
    QNetworkRequest request(const QUrl& url) const;

    QNetworkAccessManager net_;
    QByteArray authorization_;
    int timeout_ = 30000;
    int requests_ = 0;
};

// The HTTP status of a finished reply (0 when none came).
int StatusOf(QNetworkReply* reply);

}  // namespace noctiva::sync
