/*
 * Builds the WebDAV and CalDAV requests of a sync and reads the 207 Multistatus bodies that answer
 * them. CalDavClient holds one QNetworkAccessManager, the Basic credentials and the transfer
 * timeout. Every request method starts from request(), which adds those, and counts itself in
 * requests_, so a caller can subtract two readings to get the requests of one run. Replies are
 * handed back unfinished; once they finish, the caller reads them with StatusOf and
 * ParseMultistatus.
 */
#include "sync/CalDav.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

namespace noctiva::sync {

namespace {

// These are compared with the reader's resolved namespace URI, so any prefix the server uses (d:,
// D:, or a default namespace) matches.
const QString kDav = QStringLiteral("DAV:");
const QString kCalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");

// Takes the second space-separated word as the code: "HTTP/1.1 404 Not Found" gives 404; a line of
// fewer than two words, or a second word that is not a number, gives 0.
int StatusLine(const QString& line) {
    // "HTTP/1.1 404 Not Found"
    const QStringList parts = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

}  // namespace

// Fully decoded, so an href sent as "/cal/a%20b.ics" and one sent as "/cal/a b.ics" key the same
// object, and a full URL and a bare path reduce to the same path.
QString PathOf(const QUrl& url) {
    return url.path(QUrl::FullyDecoded);
}

// One pass over the XML stream. Each DAV:response starts a fresh DavResponse and each propstat a
// fresh props; at the end of a propstat its properties are copied into the response only when that
// propstat's status was 200, so properties reported as not found leave the defaults. `path` holds
// the elements opened below the response, so an href directly in a response is its address, while
// an href nested in current-user-principal or calendar-home-set is that property's value.
Multistatus ParseMultistatus(const QByteArray& xml) {
    Multistatus ms;
    QXmlStreamReader r(xml);
    DavResponse response;
    DavResponse props;  // the properties of the propstat being read
    int propstatStatus = 0;
    bool inResponse = false;
    bool inPropstat = false;
    QStringList path;  // element names from the response down
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString ns = r.namespaceUri().toString();
            const QString name = r.name().toString();
            // Only a DAV:multistatus element makes the result valid; any other root leaves valid
            // false.
            if (ns == kDav && name == QLatin1String("multistatus")) {
                ms.valid = true;
            } else if (ns == kDav && name == QLatin1String("response")) {
                inResponse = true;
                response = DavResponse{};
                // The response element itself is not pushed onto path, so an href right under it
                // sees an empty path.
                continue;
            } else if (inResponse && ns == kDav && name == QLatin1String("propstat")) {
                inPropstat = true;
                props = DavResponse{};
                propstatStatus = 0;
            } else if (inResponse && ns == kDav && name == QLatin1String("href") &&
                       path.isEmpty()) {
                response.href = PathOf(QUrl(r.readElementText().trimmed()));
                // readElementText also consumes the end tag, which the loop then never sees;
                // skipping the push below keeps path balanced, as in every branch that reads text.
                continue;
            } else if (inResponse && ns == kDav && name == QLatin1String("status")) {
                // A status inside a propstat belongs to that propstat; one directly in the
                // response is the response's own, such as the 404 a sync report gives for a
                // removed member.
                const int status = StatusLine(r.readElementText());
                (inPropstat ? propstatStatus : response.status) = status;
                continue;
            } else if (inPropstat && ns == kDav && name == QLatin1String("getetag")) {
                props.etag = r.readElementText().trimmed();
                continue;
            } else if (inPropstat && ns == kCalDav && name == QLatin1String("calendar-data")) {
                props.calendarData = r.readElementText().toUtf8();
                continue;
            } else if (inPropstat && ns == kDav && name == QLatin1String("displayname")) {
                props.displayName = r.readElementText();
                continue;
            } else if (inPropstat && ns == kDav && name == QLatin1String("sync-token")) {
                props.syncToken = r.readElementText().trimmed();
                continue;
            } else if (inPropstat && ns == kDav && name == QLatin1String("collection")) {
                props.collection = true;
            } else if (inPropstat && ns == kCalDav && name == QLatin1String("calendar")) {
                props.calendar = true;
            } else if (inPropstat && ns == kCalDav && name == QLatin1String("comp")) {
                // Each comp adds its name attribute upper-cased, so name="vjournal" is stored as
                // "VJOURNAL", the form the sync compares with.
                props.components
                    << r.attributes().value(QLatin1String("name")).toString().toUpper();
            } else if (inPropstat && ns == kDav && name == QLatin1String("href") &&
                       !path.isEmpty()) {
                const QString href = PathOf(QUrl(r.readElementText().trimmed()));
                // path.last() is the property element that encloses this href.
                if (path.last() == QLatin1String("current-user-principal")) {
                    props.principal = href;
                } else if (path.last() == QLatin1String("calendar-home-set")) {
                    props.home = href;
                }
                continue;
            } else if (!inResponse && ns == kDav && name == QLatin1String("sync-token")) {
                // A sync-token outside every response is the report's new token; one inside a
                // propstat is a collection property, handled above.
                ms.syncToken = r.readElementText().trimmed();
                continue;
            }
            // Elements whose children matter (propstat, prop, the principal and home properties)
            // stay on path until their end element pops them.
            if (inResponse) {
                path << name;
            }
        } else if (r.isEndElement()) {
            const QString ns = r.namespaceUri().toString();
            const QString name = r.name().toString();
            if (inResponse && !path.isEmpty()) {
                path.removeLast();
            }
            if (ns == kDav && name == QLatin1String("propstat")) {
                inPropstat = false;
                // A later 200 propstat overwrites all these fields, including with its empty ones.
                if (propstatStatus == 200) {
                    response.etag = props.etag;
                    response.calendarData = props.calendarData;
                    response.displayName = props.displayName;
                    response.syncToken = props.syncToken;
                    response.collection = props.collection;
                    response.calendar = props.calendar;
                    response.components = props.components;
                    response.principal = props.principal;
                    response.home = props.home;
                }
            } else if (ns == kDav && name == QLatin1String("response")) {
                inResponse = false;
                path.clear();
                // A response without a status line of its own counts as 200.
                if (response.status == 0) {
                    response.status = 200;
                }
                ms.responses.push_back(response);
            }
        }
    }
    // A parse error after some responses were read marks the whole result invalid, although
    // responses still holds them.
    if (r.hasError()) {
        ms.valid = false;
    }
    return ms;
}

CalDavClient::CalDavClient(QObject* parent) : QObject(parent) {
    // A certificate error ends the request (Qt's default); nothing here
    // ignores one. A redirect is followed only to the same scheme's safety.
    net_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

// An empty user means no Authorization header. Otherwise the header is "Basic " followed by the
// base64 of UTF-8 "user:password"; it is built once here and reused by every request.
void CalDavClient::setCredentials(const QString& user, const QString& password) {
    authorization_.clear();
    if (!user.isEmpty()) {
        authorization_ = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
    }
}

QNetworkRequest CalDavClient::request(const QUrl& url) const {
    QNetworkRequest req(url);
    if (!authorization_.isEmpty()) {
        // Sent at once: waiting for the 401 first would double every request.
        req.setRawHeader("Authorization", authorization_);
    }
    // timeout_ is in milliseconds; Qt aborts a transfer that moves no data for that long.
    req.setTransferTimeout(timeout_);
    // AlwaysNetwork, because a cached answer could carry stale ETags.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return req;
}

QNetworkReply* CalDavClient::propfind(const QUrl& url, int depth, const QByteArray& body) {
    QNetworkRequest req = request(url);
    // Depth 0 asks about the resource alone; depth 1 also asks about its immediate members.
    req.setRawHeader("Depth", QByteArray::number(depth));
    req.setHeader(QNetworkRequest::ContentTypeHeader, "application/xml; charset=utf-8");
    // requests_ counts sends, not successes.
    ++requests_;
    return net_.sendCustomRequest(req, "PROPFIND", body);
}

QNetworkReply* CalDavClient::report(const QUrl& url, int depth, const QByteArray& body) {
    QNetworkRequest req = request(url);
    req.setRawHeader("Depth", QByteArray::number(depth));
    req.setHeader(QNetworkRequest::ContentTypeHeader, "application/xml; charset=utf-8");
    ++requests_;
    return net_.sendCustomRequest(req, "REPORT", body);
}

// No Depth header; the body sets the new calendar's properties.
QNetworkReply* CalDavClient::mkcalendar(const QUrl& url, const QByteArray& body) {
    QNetworkRequest req = request(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, "application/xml; charset=utf-8");
    ++requests_;
    return net_.sendCustomRequest(req, "MKCALENDAR", body);
}

QNetworkReply* CalDavClient::put(const QUrl& url, const QByteArray& ics, const QString& etag) {
    QNetworkRequest req = request(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, "text/calendar; charset=utf-8");
    // A non-empty etag such as "*" sends If-Match: *, which lets the write through only while some
    // version of the object exists.
    if (etag.isEmpty()) {
        req.setRawHeader("If-None-Match", "*");
    } else {
        req.setRawHeader("If-Match", etag.toUtf8());
    }
    ++requests_;
    return net_.put(req, ics);
}

QNetworkReply* CalDavClient::remove(const QUrl& url, const QString& etag) {
    QNetworkRequest req = request(url);
    // An empty etag sends If-Match: *, so the delete applies to whatever version is there.
    req.setRawHeader("If-Match", etag.isEmpty() ? QByteArray("*") : etag.toUtf8());
    ++requests_;
    return net_.sendCustomRequest(req, "DELETE");
}

int StatusOf(QNetworkReply* reply) {
    // toInt of an absent attribute gives 0; that is how a connection failure or a timeout shows
    // here.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

}  // namespace noctiva::sync
